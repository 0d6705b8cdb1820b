#pragma once
// The game map: a tall village path with the games of the catalogue along it, game 1 at the bottom. It
// opens every game whose stars suffice, shows each game locked, open or cleared, marks the next
// game to open with the stars it needs, and scrolls under the finger. A tap on an open game (its
// button, its popup or its clear star) starts it; a drag never does.

#include <array>
#include <functional>
#include "app/CustomVar.h"
#include "app/frame/SceneFrame.h"

#include "eng/core/Math.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class Sprite;
class MenuItemSprite;
}  // namespace eng

class SceneMap : public eng::Layer {
public:
    static constexpr int kGames = CustomVar::kGameCount;
    // How far the map scrolls: from 0 (game 1 at the bottom) down to this (the top).
    static constexpr float kTopOffset = -1462;

    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneMap", BannerAtInit::Hide, false, 0.5f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch* touch, eng::Event*) override;
    void onTouchMoved(eng::Touch* touch, eng::Event*) override;
    void onTouchEnded(eng::Touch* touch, eng::Event*) override;

    virtual void ButtonBackCallback(eng::MenuItem*);

    bool frozen = false;
    int nextScene = 0;  // 0 main menu, 1..kGames that game

    std::array<int, kGames> gameStates{};
    float scrollOffset = 0;
    eng::Vec2 touchStart, touchLast;
    bool touching = false;
    bool introRunning = true;

private:
    struct Game {
        eng::Sprite* button = nullptr;
        eng::Sprite* popup = nullptr;
        eng::Sprite* clearStar = nullptr;
        eng::Sprite* badge = nullptr;
    };
    // The picture of game n's button: its normal or pressed look for its state.
    void showButton(int n, bool pressed);
    // Every part of the map that scrolls, with where it stands when the map is not scrolled.
    // The slide-in ends at once, everything in place.
    void skipSlide();
    // Scrolls the map by dy, kept between the bottom and the top; returns how far it went.
    float scrollBy(float dy);
    void forEachScrolled(const std::function<void(eng::Node*, eng::Vec2 home)>& fn);
    eng::Vec2 buttonHome(int n) const;
    eng::Vec2 popupHome(int n) const;
    eng::Vec2 clearStarHome(int n) const;
    eng::Vec2 backgroundHome(int part) const;

    float offset_ = 0;
    std::array<Game, kGames> games_{};
    std::array<eng::Sprite*, 3> backgrounds_{};
    eng::Sprite* starPanel_ = nullptr;
    eng::MenuItemSprite* back_ = nullptr;
};

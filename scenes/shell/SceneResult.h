#pragma once
// After a game: records the outcome (a star and the game cleared when won, the next game opened
// when the stars suffice), praises or consoles with both children, flies the star into the
// counter, and offers the map and either the next game or the same one again.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneResult : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneResult", BannerAtInit::None, true, 0.5f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void finish();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override { return frozen; }
    void onKeyPressed(int code) override;

    virtual void ButtonMapCallback(eng::MenuItem*);
    virtual void ButtonReplayCallback(eng::MenuItem*);
    virtual void ButtonNextCallback(eng::MenuItem*);

    bool frozen = false;
    int nextScene = 0;  // 0 the map, n that game (as the catalogue numbers them)
    int praise = 1;     // which praise picture and voice, 1..5

private:
    bool won() const;
    // The won game's next game opens with the stars the child has now.
    bool nextGameReached() const;
    void updateCounter();

    float offset_ = 0;
    eng::Sprite* starPanel_ = nullptr;
    eng::Sprite* smallPanel_ = nullptr;
    eng::Sprite* headline_ = nullptr;
    eng::Sprite* boy_ = nullptr;
    eng::Sprite* girl_ = nullptr;
    eng::Label* counter_ = nullptr;
    eng::MenuItemSprite* map_ = nullptr;
    eng::MenuItemSprite* next_ = nullptr;
    eng::MenuItemSprite* again_ = nullptr;
};

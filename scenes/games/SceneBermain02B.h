#pragma once
// Game 2, second screen: a close-up of an open mouth with 25 dirty spots. The child brushes them
// away with the toothbrush of the child chosen on the toothpaste screen; clean teeth smile, and
// the toothpaste screen follows for the other child, or after both the result screen.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

class SceneBermain02B : public eng::Layer {
public:
    static constexpr int kSpots = 25;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain02B");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // A touch the system takes away ends like a lifted finger (nothing is left held or looping).
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // One stroke on the current spot.
    void cekKena();
    // The clean teeth smile and the chosen child says yes.
    void animSenyum();

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the toothpaste screen, 2 the result screen

    games::Drag drag;      // the brush
    bool brushed = false;  // the brush has touched a spot (it no longer slides home)
    int current = -1;
    int clean = 0;
    int brushSound = -1;  // effect id of the looping brushing sound, -1 when silent

private:
    void stopBrushSound();
    void sparkle();

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* spots_[kSpots] = {};
    eng::Sprite* brush_ = nullptr;
    eng::Vec2 brushHome_;
};

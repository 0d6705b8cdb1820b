#pragma once
// Game 10, the mosque areas: twenty children arrive at the mosque one after the other, each walking
// down to the middle; the child is dragged to the boys' area on the right or the girls' area on the
// left. A right drop sends the child hopping in and calls the next one; the first wrong drop loses
// the game; twenty right drops win it.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

class SceneBermain10 : public eng::Layer {
public:
    static constexpr int kChildren = 20;
    // Places in the sprite table.
    static constexpr int kIconPutra = 0, kIconPutri = 1, kAreaPutra = 2, kAreaPutri = 3, kFirstChild = 4;
    // Tags of the boys' and the girls' side (areas and children).
    static constexpr int kPutra = 1, kPutri = 2;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain10");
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

    // Deals the twenty children: the eight kinds shuffled, the same eight again, then the first four.
    void generateAnak();
    // Shuffles in place with the C library's rand() (nothing for fewer than two values).
    static void shuffle(int* values, int count);
    // Calls the next child, or wins the game after the last one.
    void mulai();
    // The walking child has reached the middle.
    void animHenti();
    // Praise after a right drop, "wrong" after a wrong one.
    void soundBenarSalah();

    // kind 1 to 8 (1-4 boys, 5-8 girls); any other number gives kind 8.
    eng::Ref<eng::Animate> getAnimateAnak(int kind);
    eng::Ref<eng::SpriteFrame> getSpriteFrame(int kind);
    eng::Ref<eng::SpriteFrame> getSpriteFrameHenti(int kind);

    eng::Sprite* sprite(int place) const { return sprites_[place]; }
    eng::Sprite* child(int n) const { return sprites_[kFirstChild + n]; }

    bool frozen = false;
    games::Drag drag;  // the current child, while a finger holds it
    bool lastDropRight = false;
    int nextScene = 0;          // 0 the map, 1 the result screen
    int current = -1;           // the child called last, 0 to 19
    int kinds[kChildren] = {};  // kind of each child minus one, -1 until dealt
    unsigned walkingSound = 0;

private:
    float offset_ = 0;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* sprites_[kFirstChild + kChildren] = {};
    eng::MenuItemSprite* back_ = nullptr;
    eng::Vec2 stop_;
};

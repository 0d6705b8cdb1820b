#pragma once
// Game 2, first screen: the sister (right) and the brother (left) at the wash basin, each with a
// toothbrush on the counter. The child drags the toothpaste tube onto one of the brushes; the paste
// is squeezed on and the brushing screen follows for that child. Coming back after the first
// child, only the other child is still here. The duck and the faces react for fun.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

class SceneBermain02A : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain02A");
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

    // who: 1 the brother, any other value the sister.
    eng::Ref<eng::Animate> AnimateNormal(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameNormal(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameSentuhOdol(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameBenar(int who);

    void soundOdol();
    void bBebekFinish();
    void banakFinish();

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the brushing screen

    games::Drag drag;  // the tube; its return point is the tube's home
    bool hit = false;  // a brush got the paste
    bool bBebek = true;
    bool bAnak = true;

private:
    // Index 0 the sister, 1 the brother (the value CustomVar::indexGosokGigi takes for them).
    struct Child {
        eng::Sprite* body = nullptr;
        eng::Sprite* head = nullptr;
        eng::Sprite* face = nullptr;
        eng::Sprite* faceArea = nullptr;
        eng::Sprite* brush = nullptr;
        eng::Sprite* paste = nullptr;
        eng::Sprite* sparePaste = nullptr;
        eng::Ref<eng::Action> normal;  // the running face animation
    };
    void startNormal(int who);
    void stopNormal(int who);
    void squeezeOnto(int who);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    Child child_[2];
    eng::Sprite* duck_ = nullptr;
    eng::Sprite* tube_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Vec2 handStart_;  // where the hint hand starts each trip, by the tube
};

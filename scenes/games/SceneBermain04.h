#pragma once
// Game 4, the intention for fasting: the brother (left) and the sister (right) fold their hands
// and recite the intention in three parts while its Arabic text and meaning are shown. The child
// listens; the sound button starts the recitation again. When it has ended the game is won.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameRow.h"

class SceneBermain04 : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain04");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    // The children start praying and the recitation begins.
    void animDoa();
    void voiceDoa1();
    void voiceDoa2();
    void voiceDoa3();
    // The recitation has ended: the game is won.
    void animSelesaiDoa();

    virtual void ButtonBackCallback(eng::MenuItem* sender);
    virtual void ButtonSoundCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // who: 0 the brother, any other value the sister.
    eng::Ref<eng::SpriteFrame> getSpriteFrameBiasa(int who);
    eng::Ref<eng::Animate> AnimateBiasa(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameBerdoa(int who);
    eng::Ref<eng::Animate> AnimateBerdoa(int who);

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

private:
    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::MenuItemSprite* sound_ = nullptr;
    eng::Sprite* face_[2] = {};  // 0 the brother, 1 the sister
};

#pragma once
// Game 9, the prayer for breaking the fast: four children sit at the table and say the prayer in
// four parts while its Arabic text and meaning are shown; then they smile and the game is won.
// The child listens; the sound button starts the prayer again.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameRow.h"

class SceneBermain09 : public eng::Layer {
public:
    static constexpr int kChildren = 4;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain09");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    // The recitation begins: the children hold still.
    void animDoa();
    void voiceDoa1();
    void voiceDoa2();
    void voiceDoa3();
    void voiceDoa4();
    // The recitation has ended: the children smile, the game is won.
    void animSenyum();

    virtual void ButtonSoundCallback(eng::MenuItem* sender);
    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // child: 0 to 3 (A to D); any other index is child 3.
    eng::Ref<eng::Animate> AnimateAnak(int child);
    eng::Ref<eng::SpriteFrame> getframeSenyum(int child);
    eng::Ref<eng::SpriteFrame> getframeDoa(int child);

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

private:
    // Every head holds its still face.
    void holdHeadsStill();

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::MenuItemSprite* sound_ = nullptr;
    eng::Sprite* head_[kChildren] = {};
};

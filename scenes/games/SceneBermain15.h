#pragma once
// Game 15, the intention of the Eid prayer: the imam walks in, the text of the intention slides up
// and the intention is recited in three parts; when it has ended the game is won. The child
// listens; the sound button starts the recitation again.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameRow.h"

class SceneBermain15 : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain15");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    // The text of the intention slides up.
    void animBacaan();
    void vQuest();
    void voiceDoa1();
    void voiceDoa2();
    // The last part; the game is won once it has been heard.
    void voiceDoa3();

    virtual void ButtonBackCallback(eng::MenuItem* sender);
    virtual void ButtonSoundCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

private:
    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::MenuItemSprite* sound_ = nullptr;
    eng::Sprite* imam_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* arabic_ = nullptr;
    eng::Sprite* latin_ = nullptr;
};

#pragma once
// Game 5, putting things away: sixteen things lie about the room; school things go into the school
// bag, toys into the bucket. All sixteen in the right place win; the first thing put into the wrong
// container ends the game as a failure.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/GameRow.h"

class SceneBermain05 : public eng::Layer {
public:
    static constexpr int kObjects = 16;
    // Container tags: the school bag and the bucket.
    static constexpr int kTagTas = 1, kTagEmber = 2;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain05");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();
    void vQuest();
    void sBenda();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    int benar = 0;  // things put into their own container
    int salah = 0;  // things put into the other one
    // The second prompt, cut short by the first right placement.
    games::CutShortPrompt idQuest;
    games::Drag drag;

private:
    void drop(eng::Sprite* container);
    void endGame(int resultsType);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* tas_ = nullptr;
    eng::Sprite* ember_ = nullptr;
    eng::Sprite* benda_[kObjects] = {};
    eng::Sprite* hand_ = nullptr;
};

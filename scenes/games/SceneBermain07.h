#pragma once
// Game 7, picking up fruit: nine fruits lie in grandfather's garden; the child drags each into his
// basket. Nine in the basket win; the first fruit dropped into the rubbish bin ends the game as a
// failure, with grandfather cross. The children and grandfather react to taps.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/GameRow.h"

class SceneBermain07 : public eng::Layer {
public:
    static constexpr int kFruits = 9;
    // Container tags: the bin (never right) and the basket.
    static constexpr int kTagTempatSampah = 0, kTagKeranjang = 1;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain07");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();
    void vQuest1();
    void vQuest2();
    void sBuah();
    // The end test after each fruit has gone into a container.
    void cekBenar();
    void balikinZOrder();
    void bKakekFinish();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    int jumlahBuah = 0;  // fruits gone into a container
    int salah = 0;       // of them, into the bin
    bool kakekMarah = false;
    bool bKakek = true;    // grandfather free to react to a tap
    int buahPetunjuk = 5;  // the fruit the hand starts from
    // The three prompts ("game7tag1", "game7tag2", "game7tag3"), cut short by the first fruit in
    // the basket.
    games::CutShortPrompt idQuest[3];
    games::Drag drag;

private:
    // The zone above a container that takes a fruit: from its centre up to 100 above its top.
    eng::Rect zone(const eng::Sprite* container) const;
    void drop(eng::Sprite* container);
    bool tapCharacters(eng::Vec2 p);
    void showFaces(bool glad);
    void endGame(int resultsType);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* awan_[4] = {};
    eng::Sprite* kakekKepala_ = nullptr;
    eng::Sprite* cowok_ = nullptr;
    eng::Sprite* cewek_ = nullptr;
    eng::Sprite* tempatSampah_ = nullptr;
    eng::Sprite* keranjang_ = nullptr;
    eng::Sprite* buah_[kFruits] = {};
    eng::Sprite* kakekArea_ = nullptr;
    eng::Sprite* hand_ = nullptr;
};

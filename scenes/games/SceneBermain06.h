#pragma once
// Game 6, tidying the house before Eid, in two stages. Stage 1: seventeen pieces of rubbish lie
// about the room and each is dragged into its bin, inorganic or organic; a piece held over the
// wrong bin is not taken. Stage 2: the vacuum cleaner comes in and is dragged over nineteen dust
// spots until each has faded away; then a star burst, and the game is won. There is no way to fail.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

class SceneBermain06 : public eng::Layer {
public:
    static constexpr int kPieces = 17;
    static constexpr int kSpots = 19;
    // Opacity a dust spot loses on each pass of the nozzle.
    static constexpr int kDustPerPass = 5;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain06");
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

    void STATE1();
    void STATE2();
    // The hint for the current stage.
    void petunjuk();
    // A piece sorted (stage 1) or a dust spot sucked once more (stage 2).
    void cekBenar();
    // The vacuum's nozzle against the dust.
    void cekKena();
    void sSampah();
    void vQuest1();
    void vQuest2();
    void vQuest3();

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    int stage = 1;
    games::Drag drag;      // a piece in stage 1, the vacuum cleaner in stage 2
    bool hit = false;      // the current drag has reached its target
    int current = -1;      // the piece (0 to 16) or dust spot (0 to 18) in hand or under the nozzle
    int lastBin = -1;      // 0 inorganic, 1 organic
    int counter = 0;       // pieces sorted in stage 1, spots cleaned in stage 2
    int vacuumSound = -1;  // the looping motor, -1 while silent

    eng::Sprite* pieces[kPieces] = {};  // tag 1 inorganic, 2 organic
    eng::Sprite* spots[kSpots] = {};    // tag 1 while dusty, 0 once clean
    bool sorted[kPieces] = {};

private:
    // The rectangle above a bin where a piece is let in.
    eng::Rect dropZone(const eng::Sprite* bin) const;
    void starBurst();

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* vacuum_ = nullptr;
    eng::Sprite* bin_[2] = {};  // 0 inorganic (tag 1), 1 organic (tag 2)
    eng::Sprite* binFront_[2] = {};
    eng::Sprite* hand_ = nullptr;
};

#pragma once
// Game 12, the sandals: sandals ride a conveyor from right to left, a new one every second. Four
// children hop in, each showing in a balloon the pair it wants; the player drags the right pair
// onto the child, who hops away wearing it. Five waves of four children win the game; a wrong
// drop only lets the sandal fall away, so the game cannot be lost.

#include <vector>
#include "scenes/games/GameKit.h"

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"

class SceneBermain12 : public eng::Layer {
public:
    static constexpr int kChildren = 4;  // per wave
    static constexpr int kKinds = 8;     // looks of children
    static constexpr int kSandals = 12;  // pairs of sandals
    static constexpr int kToWin = 20;    // children served in all

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain12");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();
    void vQuest();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // A new wave of four children, or the win once twenty have been served.
    void mulai();
    void shuffle(int* values, int count);
    // Scheduled every second: a new sandal onto the conveyor; one gone sandal cleared away.
    void sandalRandom(float dt);
    void bersihkanSandal(float dt);
    void soundJalan();
    void stopsound();

    // kind 1 to 8; any other number gives kind 8.
    eng::Ref<eng::SpriteFrame> getSpriteFrame(int kind);
    eng::Ref<eng::Animate> getAnimateAnak(int kind);

    // The sandals riding the conveyor (or dropped, until cleared), oldest first.
    const std::vector<eng::Sprite*>& conveyor() const { return conveyor_; }
    eng::Sprite* child(int i) const { return child_[i]; }
    eng::Sprite* balloon(int i) const { return balloon_[i]; }
    // The kind (1 to 8) of child i of the current wave.
    int kindOf(int i) const { return kinds_[i] + 1; }

    bool frozen = false;
    games::Drag drag;   // the sandals in hand
    int nextScene = 0;  // 0 the map, 1 the result screen
    int servedInWave = 0;
    int servedInAll = 0;
    int lastSandal = -1;

private:
    void tryOn(int i, eng::Sprite* sandal);
    void dropAway(eng::Sprite* sandal);

    float offset_ = 0;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* foreground_ = nullptr;
    eng::Sprite* child_[kChildren] = {};
    eng::Sprite* balloon_[kChildren] = {};
    eng::Sprite* wanted_[kChildren] = {};
    eng::MenuItemSprite* back_ = nullptr;
    int kinds_[kKinds] = {};
    unsigned conveyorSound_ = 0xFFFFFFFFu;
    unsigned footsteps_ = 0xFFFFFFFFu;
    // Where each child stands, along a row that fits the visible width.
    void placeChildren();
    eng::Vec2 places_[kChildren];
    std::vector<eng::Sprite*> conveyor_;
};

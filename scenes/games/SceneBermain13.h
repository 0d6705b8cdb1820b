#pragma once
// Game 13, giving zakat: people walk past from left to right, one every two seconds, some poor,
// some rich. The child drags a zakat bag from the table onto a poor person; every gift fills the
// bar, and twenty gifts to poor people win. A bag given to a rich person, or a poor person who
// walks off without one, loses at once. When the four bags on the table are gone, four new ones
// slide in.

#include <vector>
#include "scenes/games/GameKit.h"

#include "app/audio/OrvikAudio.h"
#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ProgressTimer.h"

class SceneBermain13 : public eng::Layer {
public:
    static constexpr int kBags = 4;
    // Person types 1 to 4 are rich, 5 to 8 poor.
    static constexpr int kTypes = 8;
    static constexpr int kLastRichType = 4;
    // Gifts to poor people that win the game.
    static constexpr int kGiftsToWin = 20;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain13");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    // Scheduled: a new person every 2 s, the oldest invisible one cleared every second, and every
    // frame the two ways the game ends.
    void generateOrang(float dt);
    void bersihKanOrang(float dt);
    void cekSalah(float dt);
    void cekBar(float dt);

    // Four new bags slide up onto the table.
    void stokZakat();
    // The rich person who was given a bag answers and smiles.
    void voices();
    // The third prompt.
    void playSound();
    // Bags at rest lie at z-order 5 again.
    void balikinZOrder();

    // index = type - 1; any other index gives type 5's picture.
    eng::Ref<eng::SpriteFrame> getSpriteframeMinta(int index);
    eng::Ref<eng::SpriteFrame> getSpriteframeSenyum(int index);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    games::Drag drag;   // a bag from the table
    int nextScene = 0;  // 0 the map, 1 the result screen

    int lastType = -1;                              // the last person type generated
    int gifts = 0;                                  // bags given to poor people
    unsigned walkingSound = OrvikAudio::kNoHandle;  // the looping footsteps, once started
    int stock = kBags;                              // bags left on the table
    int lastRecipientType = -1;
    // The people on screen in order of arrival; a person's tag is its type until it is given a bag.
    std::vector<eng::Sprite*> people;

    eng::Sprite* bag(int i) const { return bags_[i]; }
    eng::ProgressTimer* bar() const { return bar_; }
    static bool isRich(int type) { return type >= 1 && type <= kLastRichType; }

private:
    // The type's receiving sound: the rich answer with an effect, the poor thank with a voice.
    void playReceivingSound(int type);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* bags_[kBags] = {};
    eng::Vec2 home_[kBags];
    // Held so that the answer 0.5 s later finds it even if it has just walked off.
    eng::Ref<eng::Sprite> richRecipient_;
    eng::ProgressTimer* bar_ = nullptr;
};

#pragma once
// Game 1, waking up for the pre-dawn meal: the brother (left) and the sister (right) sleep; each
// ring of a child's alarm clock brings that child a step closer to awake, four rings wake it, and
// when both are awake the game is won. The ball, the doll and the sandals react for fun. Touches
// work at all times, also during the opening.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameRow.h"

class SceneBermain01 : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain01");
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

    // The child's state for its current count, shown again.
    void playAnimCowok();
    void playAnimCewek();
    void animasiBoneka(eng::Node* doll);
    void bBolaFinish();
    void bBonekaFinish();
    void bSandalCewekFinish();
    void bSandalCowokFinish();
    void bAnakFinish();

    // who: 0 the brother, any other value the sister.
    eng::Ref<eng::SpriteFrame> getSpriteFremeTidur(int who);
    eng::Ref<eng::Animate> getAnimateTidur(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFremeTidurSetengah(int who);
    eng::Ref<eng::Animate> getAnimateTidurSetengah(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFremeBangunSetengah(int who);
    eng::Ref<eng::Animate> getAnimateBangunSetengah(int who);
    eng::Ref<eng::SpriteFrame> getSpriteFrameBangun(int who);
    eng::Ref<eng::Animate> getAnimateBangun(int who);

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    // Rings counted per child, 0 to 4.
    int countCewek = 0;
    int countCowok = 0;
    // Free to react again (false while the reaction plays).
    bool bBola = true, bBoneka = true, bSandalCewek = true, bSandalCowok = true, bAnak = true;

private:
    // Index 0 the brother's side (left), 1 the sister's side (right).
    void showState(int who, int count);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* ball_ = nullptr;
    eng::Sprite* doll_ = nullptr;
    eng::Sprite* wallClock_ = nullptr;
    eng::Sprite* clock_[2] = {};
    eng::Sprite* child_[2] = {};
    eng::Sprite* sandalCewek_[2] = {};
    eng::Sprite* sandalCowok_[2] = {};
    eng::Sprite* hand_[2] = {};
};

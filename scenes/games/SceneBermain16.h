#pragma once
// Game 16, Eid morning: the family stands in front of the mosque under a smiling sun while the
// takbir plays; the greeting with this year's Hijri year slides in, fireworks burst and glitter
// rains down. Touching a family member makes it speak and jump. There is nothing to win: the
// screen stays until the child leaves, and leaving marks the game as done.

#include "app/audio/OrvikAudio.h"
#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"
#include "scenes/games/GameRow.h"

class SceneBermain16 : public eng::Layer {
public:
    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain16");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    // The Hijri year of today's local date, read once while the screen is built.
    int getHijriyahYear();
    // The Hijri year (tabular calendar) of a Gregorian date: year, month index 0 for January, day.
    static int hijriYearOf(int year, int monthIndex, int day);

    // The first prompt gives way to the second.
    void voices1();
    // Fireworks, then the glitter rain.
    void bcYee();
    void animPartikel();
    // Sparkles pulse and turn; the sun's parts turn and pulse.
    void animasiKelip(eng::Node* sparkle);
    void animasiKelip1(eng::Node* sparkle);
    void animasiMatahari(eng::Node* sunPart);
    // A family member is ready for the next touch.
    void bAdikFinish();
    void bKakakFinish();
    void bIbuFinish();
    void bAyahFinish();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    // Ready for a touch: boy, girl, mother, father.
    bool bAdik = true, bKakak = true, bIbu = true, bAyah = true;
    int nextScene = 0;
    unsigned questVoice = OrvikAudio::kNoHandle;

    eng::Label* greeting() const { return label_; }

private:
    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* cloud_[2] = {};
    eng::Sprite* sun_[3] = {};  // glow, rays, face
    eng::Label* label_ = nullptr;
    eng::Sprite* text2_ = nullptr;
    eng::Sprite* sparkle_[6] = {};
    eng::Sprite* ketupat_[2] = {};
    // Boy, girl, mother, father: the order touches are tested in.
    eng::SkeletonAnimation* family_[4] = {};
};

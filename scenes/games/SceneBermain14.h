#pragma once
// Game 14, the takbir band: five children with drums and a tambourine. Touching a child starts
// its instrument (the sound once, then looping in step with the others, while its head, hands and
// instrument move); touching it again stops it. No task, no end: leaving marks the game done and
// opens the next one.

#include <vector>
#include "scenes/games/GameRow.h"

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"

class SceneBermain14 : public eng::Layer {
public:
    static constexpr int kMusicians = 5;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain14");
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

    // Each starts one musician: its sound once and its moves, forever.
    void animMusik1();
    void animMusik2();
    void animMusik3();
    void animMusik4();
    void animMusik5();
    // Every playing musician's sound, started again as a loop (so all stay in step).
    void soundLoop();

    bool isPlaying(int musician) const { return playing_[musician]; }
    // The parts of musician m (0 to 4) that move while it plays.
    const std::vector<eng::Sprite*>& movingParts(int m) const { return moving_[m]; }
    eng::Sprite* head(int m) const { return head_[m]; }
    eng::Sprite* area(int m) const { return area_[m]; }

    bool frozen = false;
    bool started = false;  // set while music plays after a start from silence
    int nextScene = 0;     // always the map

private:
    void stopMusician(int m);
    bool nonePlaying() const;
    // Plays the musician's sound once and remembers its id.
    void firstBeat(int m);

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* head_[kMusicians] = {};
    eng::Vec2 headHome_[kMusicians];
    std::vector<eng::Sprite*> moving_[kMusicians];
    eng::Sprite* area_[kMusicians] = {};
    bool playing_[kMusicians] = {};
    unsigned sound_[kMusicians] = {};
};

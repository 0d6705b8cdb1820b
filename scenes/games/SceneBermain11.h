#pragma once
// Game 11, the tarawih rows: twelve worshippers arrive one after the other and each is dragged onto
// a free prayer mat of the right row behind the imam, the men to the front row and the women to the
// back row behind the divider. A wrong drop only sends the worshipper back. When all twelve stand
// on their mats, the intention of the tarawih prayer is shown and recited and the game is won.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

class SceneBermain11 : public eng::Layer {
public:
    static constexpr int kWorshippers = 12;
    // Places in the node table.
    static constexpr int kDivider = 12, kFirstMat = 13, kTextPanel = 25, kTextArab = 26, kTextArti = 27,
                         kBackButton = 28, kSoundButton = 29, kNodes = 30;
    // Tags of the rows (mats and worshippers); a mat with a worshipper on it has tag 0.
    static constexpr int kFrontRow = 1, kBackRow = 2;

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain11");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    virtual void ButtonBackCallback(eng::MenuItem* sender);
    virtual void ButtonSoundCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Gives the twelve worshippers their pictures and rows in a shuffled order of arrival.
    void generateJamaah();
    // Shuffles in place with the C library's rand() (nothing for fewer than two values).
    static void shuffle(int* values, int count);
    // Calls the next worshipper, or, when all stand on their mats, shows and recites the intention.
    void mulai();
    void vQuest1();
    void VQuest2();
    // The intention, recited in three recordings.
    void voiceDoa1();
    void voiceDoa2();
    void voiceDoa3();

    eng::Node* node(int place) const { return nodes_[place]; }
    eng::Sprite* worshipper(int n) const { return static_cast<eng::Sprite*>(nodes_[n]); }
    eng::Node* mat(int n) const { return nodes_[kFirstMat + n]; }
    eng::Node* waitingPanel() const { return panel_; }

    bool frozen = false;
    games::Drag drag;   // the current worshipper, while a finger holds it
    int nextScene = 0;  // 0 the map, 1 the result screen
    int current = -1;   // index into the order of arrival
    // The instruction repeated after the opening; cut off at the first right drop.
    unsigned questVoice2 = 0;
    bool quest2Played = false;

private:
    float offset_ = 0;
    eng::Menu* menu_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* imam_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Node* nodes_[kNodes] = {};
    eng::Vec2 waitingPoint_;
};

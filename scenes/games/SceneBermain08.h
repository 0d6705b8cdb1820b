#pragma once
// Game 8, sharing food for breaking the fast: the sister and the brother stand behind a serving
// table with three containers (rice boxes, drinks, puddings). Twenty children walk one after
// another down the path beside it, each with a tray and a speech balloon showing the one or two
// things it wants. The player drags items onto the passing children. A child that reaches the end
// of its walk with nothing it wanted loses the game; when the whole procession has passed, it is
// won. Nothing freezes on a drop: the next item can be taken at once.

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/GameRow.h"

class SceneBermain08 : public eng::Layer {
public:
    static constexpr int kKinds = 3;      // 0 rice boxes, 1 drinks, 2 puddings (kinds 1, 2, 3)
    static constexpr int kChildren = 20;  // the procession
    static constexpr int kMaxItems = 6;
    // Items of each kind in its container when full.
    static constexpr int kFullCount[kKinds] = {4, 6, 6};

    // How the frame and the game kit treat this screen: its row in the catalogue of games.
    static constexpr games::GameRow kRow = games::gameRow("SceneBermain08");
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    virtual void ButtonBackCallback(eng::MenuItem* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Starts the procession.
    void generateAnak();
    // A child has reached the end of its walk: one that was given nothing it wanted loses the game.
    void cek(eng::Node* child);
    // Looks 1 to 7 give A to G, any other value H.
    eng::Ref<eng::SpriteFrame> getSpriteFrameSedih(int look);
    eng::Ref<eng::SpriteFrame> getSpriteFrameSenyum(int look);
    // The game's shuffle (the same walk as GlobalVar::shuffle).
    void shuffle(int* values, int count);

    bool frozen = false;
    int nextScene = 0;  // 0 the map, 1 the result screen

    // One walking child and the pictures it carries.
    struct Anak {
        eng::Sprite* sprite = nullptr;  // tag: look + 1 while unserved, 0 once served
        eng::Sprite* balloon = nullptr;
        eng::Sprite* want1 = nullptr;
        eng::Sprite* want2 = nullptr;
        eng::Sprite* tray = nullptr;
        eng::Sprite* slot[kKinds] = {};  // on the tray; tag 1 while free, 0 once it holds an item
        int look = 0;                    // 0 to 7
        int wants = 0;                   // 1 or 2
        int wantsLeft = 0;
        int want1Kind = 0, want2Kind = 0;  // 1 to 3; 0 none
    };
    Anak anak[kChildren];

    // Per kind: the item being dragged and its return point, and the items left before a refill.
    games::Drag drag[kKinds];
    int itemsLeft[kKinds] = {4, 6, 6};
    eng::Sprite* items[kKinds][kMaxItems] = {};
    int walkSound = -1;  // the looping footsteps

private:
    // Puts a child's wish balloon and the wants in it.
    void placeWish(Anak& a) const;
    void serve(int kind, Anak& a);
    eng::Ref<eng::SpriteFrame> kindFrame(int kind) const;

    float offset_ = 0;
    eng::MenuItemSprite* back_ = nullptr;
    eng::Sprite* sister_ = nullptr;
    eng::Sprite* brother_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* container_[kKinds] = {};
};

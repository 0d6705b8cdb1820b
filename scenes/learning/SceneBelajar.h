#pragma once
// The seven prayer lessons, one page each, side by side one screen width apart: title, Arabic,
// transliteration and meaning. A voice names the lesson and recites it in up to five parts on
// fixed waits; the arrows turn the pages, the sound button restarts the recitation, and lesson 2's
// text can be lifted a little with a finger to show its lower part.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"

namespace eng {
class ClippingNode;
}

class SceneBelajar : public eng::Layer {
public:
    static constexpr int kLessons = 7;
    // Kinds of the page table, in its order.
    enum Kind { UpperLine, MiddleLine, LowerLine, Arabic, Meaning, Latin, Title, kKinds };
    // How far lesson 2's text can be lifted.
    static constexpr float kMaxScroll = 50;

    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneBelajar", BannerAtInit::None, false, 0.5f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    virtual void ButtonBackCallback(eng::MenuItem* sender);
    virtual void ButtonSoundCallback(eng::MenuItem* sender);
    virtual void ButtonNextCallback(eng::MenuItem* sender);
    virtual void ButtonPreviousCallback(eng::MenuItem* sender);

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();
    void unfreeze();
    // The recitation chain: the title, then steps 1 to 5 of the current lesson on their waits.
    void vtitle();
    void voices1();
    void voices2();
    void voices3();
    void voices4();
    void voices5();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    bool frozen = false;
    int nextScene = 0;  // 0 the main menu
    int currentLesson = 1;
    bool scrollActive = false;
    eng::Vec2 lastTouch;
    float scrollOffset = 0;

private:
    void voiceStep(int step);
    void turnPage(int direction);
    eng::Sprite* page(Kind kind, int lesson) const { return pages_[kind][lesson - 1]; }

    float offset_ = 0;
    float width_ = 0;
    eng::Menu* menu_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* scrollHint_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::ClippingNode* clip_ = nullptr;
    // [kind][lesson - 1]
    eng::Sprite* pages_[kKinds][kLessons] = {};
    eng::MenuItemSprite* back_ = nullptr;
    eng::MenuItemSprite* sound_ = nullptr;
    eng::MenuItemSprite* next_ = nullptr;
    eng::MenuItemSprite* previous_ = nullptr;
};

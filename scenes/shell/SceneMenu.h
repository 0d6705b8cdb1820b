#pragma once
// The main menu: title, the two children, the star counter, buttons to learn, to play, to the
// parents' corner and to the greeting cards, the language switch, the house-ad strip and the
// promotion character. The back key first offers the house exit advert when one is ready,
// otherwise the exit confirmation.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class Menu;
class MenuItemSprite;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class SceneMenu : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneMenu", BannerAtInit::InterstitialThenHide, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    void playAnimTitle();
    void sTitleSub();
    void bTitleFinish();
    // The characters' greeting now and then (index 0 the boy, 1 the girl), for as long as the
    // screen lives.
    void aniChara(int index);
    void showExit(bool show);

    bool onTouchBegan(eng::Touch* touch, eng::Event*) override;
    void onTouchEnded(eng::Touch* touch, eng::Event*) override;
    void onKeyPressed(int code) override;

    void ButtonBermainCallback(eng::MenuItem*);
    void ButtonBelajarCallback(eng::MenuItem*);
    void ButtonSettingCallback(eng::MenuItem*);
    void ButtonUcapanCb(eng::MenuItem*);
    void ButtonBahasCb(eng::MenuItem*);
    void ButtonCloseCb(eng::MenuItem*);

    // A character's tag: it may react; it is greeting; it was tapped.
    static constexpr int kIdle = 1, kTapped = 9, kGreeting = 99;
    // exitState: no exit advert, the advert on screen, the advert coming or going.
    static constexpr int kNoExitAd = 0, kExitAdShown = 1, kExitAdMoving = 99;

    bool frozen = false;
    // 0 map, 1 lessons, 2 parents' corner, 3 exit confirmation, 5 card chooser, 6 title screen
    int nextScene = 0;
    bool titleReady = true;
    int exitState = kNoExitAd;

private:
    // A button in the menu at its place.
    eng::MenuItemSprite* addButton(const char* image, void (SceneMenu::*handler)(eng::MenuItem*),
                                   eng::Vec2 position);
    void leaveFor(int target);

    float offset_ = 0;
    eng::Sprite* title_ = nullptr;
    eng::Sprite* starPanel_ = nullptr;
    eng::SkeletonAnimation* chara_[2] = {};
    eng::SkeletonAnimation* promo_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItemSprite* learn_ = nullptr;
    eng::MenuItemSprite* play_ = nullptr;
    eng::MenuItemSprite* parents_ = nullptr;
    eng::MenuItemSprite* cards_ = nullptr;
};

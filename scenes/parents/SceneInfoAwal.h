#pragma once
// The first-run notice for parents, between the title screen and the main menu. One tap on
// "I understand" (or the back key) stores that it was seen and goes on to the menu.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneInfoAwal : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneInfoAwal", BannerAtInit::None, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }

    void ButtonYaMengertiCallback(eng::MenuItem*);

    bool frozen = false;
    int nextScene = 1;  // 1 main menu

private:
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* text1_ = nullptr;
    eng::Sprite* text2_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::MenuItemSprite* button_ = nullptr;
};

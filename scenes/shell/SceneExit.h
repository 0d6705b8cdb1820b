#pragma once
// The exit confirmation: a panel drops in under the title; the child closes it (back to the main
// menu), confirms (to the goodbye screen) or opens the store's rating page.

#include "app/frame/SceneFrame.h"
#include "eng/core/Math.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneExit : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneExit", BannerAtInit::None, false, 0.15f};
    static eng::Ref<eng::Scene> scene();

    // Where the buttons rest on a 4:3 screen (x moves with the horizontal offset). The question's
    // answers stand on its panel: leaving is the panel's one button, staying its close button; the
    // rating, for the grown-ups, waits smaller below the panel.
    static constexpr eng::Vec2 kCloseAt{809, 540}, kExitAt{512, 251}, kReviewAt{512, 112};
    static constexpr float kReviewScale = 0.75f;
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override;

    virtual void ButtonCloseCallback(eng::MenuItem*);
    virtual void ButtonNantiCallback(eng::MenuItem*);
    virtual void ButtonReviewCallback(eng::MenuItem*);

    bool frozen = false;
    int nextScene = 0;  // 0 main menu, 1 goodbye

private:
    float offset_ = 0;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* text_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::MenuItemSprite* close_ = nullptr;
    eng::MenuItemSprite* exit_ = nullptr;
    eng::MenuItemSprite* review_ = nullptr;
};

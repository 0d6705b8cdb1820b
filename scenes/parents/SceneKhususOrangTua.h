#pragma once
// The page for parents: a greeting, the background-music switch, the way to the information
// page and the app's version.

#include "eng/director/Scene.h"

namespace parents {
class Extras;
}
namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
class Sprite;
}  // namespace eng

class SceneKhususOrangTua : public eng::Layer {
public:
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyPressed(int code) override;
    void onKeyReleased(int) override {}

    void ButtonCloseCallback(eng::MenuItem* sender);
    void ButtonMusikCallback(eng::MenuItem* sender);

    // The switch's pictures: music on, music off.
    static constexpr int kMusicOn = 0, kMusicOff = 1;

    bool frozen = false;
    int nextScene = 0;  // 0 main menu, 2 information page

    eng::Sprite* panel = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* parentsText = nullptr;
    eng::Sprite* musicCaption = nullptr;
    eng::Sprite* infoIcon = nullptr;
    eng::Sprite* infoCaption = nullptr;
    eng::MenuItemSprite* closeButton = nullptr;
    eng::MenuItemToggle* musicSwitch = nullptr;
    eng::Label* versionLabel = nullptr;
    // The child in use, progress and captions.
    parents::Extras* extras = nullptr;

private:
    float offset_ = 0;
};

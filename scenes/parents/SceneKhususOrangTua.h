#pragma once
// The page for parents: a greeting, the background-music switch, the way to the information
// page and the app's version.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace parents {
class CardFolderRow;
class Extras;
}  // namespace parents
namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
class Sprite;
}  // namespace eng

class SceneKhususOrangTua : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneKhususOrangTua", BannerAtInit::Hide, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    void onKeyPressed(int code) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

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
    // What the parents read when the last run ended with progress it could not store; shown once.
    eng::Label* unsavedNotice = nullptr;  // only when there is something to tell
    // The child in use, progress and captions.
    parents::Extras* extras = nullptr;
    // Where the greeting cards are saved.
    parents::CardFolderRow* cardFolder = nullptr;

private:
    void showUnsavedNotice();
    float offset_ = 0;
};

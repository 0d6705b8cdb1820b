#pragma once
// The information page for parents: a text about the app and the maker's links (four social
// pages, the website, a mail). It is interactive from its first frame.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneInfo : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneInfo", BannerAtInit::Hide, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override { return !frozen; }

    void ButtonCloseCallback(eng::MenuItem* sender);
    void ButtonOrvikCallback(eng::MenuItem* sender);
    void ButtonEmailCallback(eng::MenuItem* sender);
    void ButtonGPlusCallback(eng::MenuItem* sender);
    void ButtonFacebookCallback(eng::MenuItem* sender);
    void ButtonTwitterCallback(eng::MenuItem* sender);
    void ButtonInstagramCallback(eng::MenuItem* sender);

    bool frozen = false;
    int nextScene = 0;  // 0 parents' page

    eng::Sprite* panel = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* infoText = nullptr;
    eng::Sprite* mailCaption = nullptr;
    eng::Sprite* mailIcon = nullptr;
    eng::MenuItemSprite* closeButton = nullptr;
    eng::MenuItemSprite* websiteButton = nullptr;
    eng::MenuItemSprite* mailButton = nullptr;
    eng::MenuItemSprite* googleButton = nullptr;
    eng::MenuItemSprite* facebookButton = nullptr;
    eng::MenuItemSprite* twitterButton = nullptr;
    eng::MenuItemSprite* instagramButton = nullptr;

private:
    // A social page: logged as a button action, opened outside; the page stays.
    void openSocial(const char* action, const char* settingKey);
};

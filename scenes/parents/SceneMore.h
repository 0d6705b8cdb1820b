#pragma once
// The more-apps page: the maker's page of the family's apps in a web view. The first link
// followed on the loaded page opens outside the game, and the page starts over.

#include <string>
#include "app/frame/SceneFrame.h"
#include "app/words/Words.h"

#include "eng/director/Scene.h"
#include "scenes/parents/WebPageFrame.h"

class SceneMore : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneMore", BannerAtInit::Hide, false, 0.25f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    // The address of the page in a language.
    static std::string addressFor(Language language);

    virtual void buttonSkipCallback(eng::MenuItem* sender);
    virtual void buttonHomeCallback(eng::MenuItem* sender);
    void onKeyPressed(int code) override;

    bool onWebViewShouldStartLoading(eng::WebView* view, const std::string& url);
    void onWebViewDidFinishLoading(eng::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(eng::WebView* view, const std::string& url);
    void loader(float dt);

    // The address the page starts from and the reload button goes back to.
    std::string address;
    // A page has loaded: the next load asked for is a link followed by the reader.
    bool pageLoaded = false;

    parents::WebPageFrame page;
};

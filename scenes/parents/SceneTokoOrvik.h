#pragma once
// The store page: the maker's store page for this app in a web view. Links within the maker's
// domain stay in the view; links to other sites open outside the game and the page stays.

#include <string>
#include "app/frame/SceneFrame.h"

#include "eng/director/Scene.h"
#include "scenes/parents/WebPageFrame.h"

class SceneTokoOrvik : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneTokoOrvik", BannerAtInit::Hide, false, 0.25f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    // The store page of this app: "<store site>/<package id>/android".
    static std::string storeAddress();

    virtual void buttonCloseCallback(eng::MenuItem* sender);
    virtual void buttonRefreshCallback(eng::MenuItem* sender);
    void onKeyPressed(int code) override;

    bool onWebViewShouldStartLoading(eng::WebView* view, const std::string& url);
    void onWebViewDidFinishLoading(eng::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(eng::WebView* view, const std::string& url);
    void loader(float dt);

    parents::WebPageFrame page;
};

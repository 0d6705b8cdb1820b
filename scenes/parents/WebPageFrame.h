#pragma once
// What the two web page screens (more apps, store) have in common: a white page under a header
// picture, a pulsing close button on the left and reload button on the right, the engine's web
// view (hidden until a page has loaded) and a turning spinner while it loads. The screens own
// one each and decide what happens on each load, link and button.

#include <functional>
#include <string>
#include <string_view>

#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/webview/WebView.h"

namespace parents {

struct WebPageLook {
    std::string header;  // picture path (already in the screen's language)
    bool headerFromFile = false;
    std::string spinner;
    bool spinnerFromFile = false;
    float spinnerScale = 1;
    eng::Color3B spinnerTint = eng::Color3B::white();
};

struct WebPageHandlers {
    std::function<void(eng::MenuItem*)> close, reload;
    eng::WebView::ShouldStart shouldStart;
    eng::WebView::LoadEvent finished, failed;
};

class WebPageFrame {
public:
    // Builds everything on the layer in the order white page, buttons, header, web view, spinner.
    void build(eng::Layer* layer, const WebPageLook& look, WebPageHandlers handlers);

    // One step of the spinner: 30 degrees more, back to 0 at a full turn.
    void turnSpinner();
    // Loading: the spinner instead of the page.
    void showLoading();
    // Loaded: the page instead of the spinner.
    void showPage();
    // Failed: the spinner stays and the message box tells why.
    void showFailure();

    // The start of leaving for the main menu, once: false when the buttons are already off (a
    // close is under way); otherwise turns them off, takes the web view away and says go on.
    bool beginClose();
    // Takes the web view out of the screen (its load is forgotten).
    void removeView();

    eng::WebView* view = nullptr;
    eng::Sprite* header = nullptr;
    eng::Sprite* spinner = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItemSprite* closeButton = nullptr;
    eng::MenuItemSprite* reloadButton = nullptr;
};

// Builds the page on a screen and wires it to the screen's own handlers: the two buttons given,
// onWebViewShouldStartLoading, onWebViewDidFinishLoading, onWebViewDidFailLoading, and its
// loader every 0.075 s.
template <class S>
void buildWebPage(S* screen, const WebPageLook& look, void (S::*close)(eng::MenuItem*),
                  void (S::*reload)(eng::MenuItem*)) {
    screen->page.build(
        screen, look,
        {[screen, close](eng::MenuItem* b) { (screen->*close)(b); },
         [screen, reload](eng::MenuItem* b) { (screen->*reload)(b); },
         [screen](eng::WebView* v, const std::string& url) {
             return screen->onWebViewShouldStartLoading(v, url);
         },
         [screen](eng::WebView* v, const std::string& url) { screen->onWebViewDidFinishLoading(v, url); },
         [screen](eng::WebView* v, const std::string& url) { screen->onWebViewDidFailLoading(v, url); }});
    screen->schedule([screen](float dt) { screen->loader(dt); }, "loader", 0.075f);
}

// The host of an http or https address, in lower case without port or a final dot; empty when
// the address has another scheme, no host, or any form two readers could split differently (user
// info, a backslash, unusual characters): such an address is never the maker's.
std::string addressHost(std::string_view url);
// Does the address lead to the domain itself or one of its subdomains? Only the host counts: an
// address that merely mentions the domain in its path or query leads elsewhere.
bool isAddressInDomain(std::string_view url, std::string_view domain);

}  // namespace parents

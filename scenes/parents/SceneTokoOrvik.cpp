#include "scenes/parents/SceneTokoOrvik.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/settings/Settings.h"
#include "eng/core/Log.h"
#include "eng/director/Director.h"
#include "scenes/shell/SceneMenu.h"

eng::Ref<eng::Scene> SceneTokoOrvik::scene() {
    return frame::makeScene<SceneTokoOrvik>();
}

std::string SceneTokoOrvik::storeAddress() {
    // The slash is added here, so the configured base must come without one at its end.
    return Settings::text("store_site_base") + "/" + GlobalVar::jniGetPackageName() + "/android";
}

bool SceneTokoOrvik::init() {
    if (!Layer::init()) return false;
    // No opening, no frozen phase and no touch listener: only the buttons and the back key.
    frame::initLayerWithoutInput(this);
    enableKeyHandlers();

    parents::WebPageLook look;
    look.header = OrvikRes::localized("internal/store/HeaderStore.png");
    look.headerFromFile = true;
    look.spinner = "internal/store/LoadingSpin.png";
    look.spinnerFromFile = true;
    look.spinnerTint = {128, 128, 128};
    parents::buildWebPage(this, look, &SceneTokoOrvik::buttonCloseCallback,
                          &SceneTokoOrvik::buttonRefreshCallback);
    // Only possible after buildWebPage, which creates page.view.
    page.view->loadURL(storeAddress());
    return true;
}

void SceneTokoOrvik::loader(float) {
    page.turnSpinner();
}

bool SceneTokoOrvik::onWebViewShouldStartLoading(eng::WebView* view, const std::string& url) {
    if (parents::isAddressInDomain(url, Settings::text("maker_domain"))) {
        page.showLoading();
        return true;
    }
    // Another site: the store page stays as it was. A link tapped there opens in the browser; a
    // server's redirect out of the domain opens nothing, since no one asked for it.
    if (view && view->isOfferingRedirect())
        ENG_LOGI("store: a redirect out of the maker's domain is not followed: %s", url.c_str());
    else
        GlobalVar::jniShowUrl(url);
    return false;
}

void SceneTokoOrvik::onWebViewDidFinishLoading(eng::WebView*, const std::string&) {
    page.showPage();
}

void SceneTokoOrvik::onWebViewDidFailLoading(eng::WebView*, const std::string&) {
    page.showFailure();
}

void SceneTokoOrvik::buttonRefreshCallback(eng::MenuItem*) {
    page.removeView();
    frame::leave(this, &SceneTokoOrvik::scene, {.then = frame::playTouch, .immediately = true});
}

void SceneTokoOrvik::buttonCloseCallback(eng::MenuItem*) {
    if (page.beginClose()) frame::leave(this, &SceneMenu::scene, {.then = frame::playTouch});
}

void SceneTokoOrvik::onKeyPressed(int code) {
    // Shares the button's path, so closeToMenu's guard against leaving twice covers the key too.
    if (code == eng::KEY_BACK) buttonCloseCallback(page.closeButton);
}

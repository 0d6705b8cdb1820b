#include "scenes/parents/SceneMore.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/settings/Settings.h"
#include "app/words/Words.h"
#include "eng/director/Director.h"
#include "scenes/shell/SceneMenu.h"

eng::Ref<eng::Scene> SceneMore::scene() {
    return frame::makeScene<SceneMore>();
}

std::string SceneMore::addressFor(Language language) {
    return Settings::text("apps_site_base") + Words::sitePath(language);
}

bool SceneMore::init() {
    if (!Layer::init()) return false;
    // No opening, no frozen phase and no touch listener: only the buttons and the back key.
    frame::initLayerWithoutInput(this);
    enableKeyHandlers();

    address = addressFor(GlobalVar::language);
    pageLoaded = false;

    parents::WebPageLook look;
    look.header = Words::siteHeader(GlobalVar::language);
    look.spinner = "SceneMore/loading.png";
    look.spinnerScale = 0.5f;
    parents::buildWebPage(this, look, &SceneMore::buttonSkipCallback, &SceneMore::buttonHomeCallback);
    page.view->loadURL(address);
    return true;
}

void SceneMore::loader(float) {
    page.turnSpinner();
}

bool SceneMore::onWebViewShouldStartLoading(eng::WebView*, const std::string& url) {
    if (pageLoaded) {
        // A link on the loaded page: it opens outside and this page starts over. The view that is
        // going away does not fetch the link itself: whatever the page links to is left to the
        // browser.
        GlobalVar::jniShowUrl(url);
        pageLoaded = false;
        frame::leave(this, &SceneMore::scene, {.immediately = true});
        return false;
    }
    page.showLoading();
    return true;
}

void SceneMore::onWebViewDidFinishLoading(eng::WebView*, const std::string&) {
    page.showPage();
    pageLoaded = true;
}

void SceneMore::onWebViewDidFailLoading(eng::WebView*, const std::string&) {
    page.showFailure();
}

void SceneMore::buttonHomeCallback(eng::MenuItem*) {
    OrvikAudio::playEffect("sfx/touch", false);
    pageLoaded = false;
    if (page.view) page.view->loadURL(address);
}

void SceneMore::buttonSkipCallback(eng::MenuItem*) {
    if (page.beginClose()) frame::leave(this, &SceneMenu::scene, {.then = frame::playTouch});
}

void SceneMore::onKeyPressed(int code) {
    if (code == eng::KEY_BACK) buttonSkipCallback(page.closeButton);
}

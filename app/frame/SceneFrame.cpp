/*
 * Holds the parts of entering and leaving a screen that need no knowledge of its class; the
 * templates in the header pass in the class's row. On entry initLayerOf logs the screen, makes the
 * banner call and connects input. On exit leaveWithFade silences the old screen before the factory
 * builds the new one, after asking the gate shared by all screens whether another should come
 * first.
 */
#include "app/frame/SceneFrame.h"

#include "app/CustomVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/core/Log.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/ui/Label.h"

namespace frame {

void screenShapeForNewScreen() {
    screen::recordGeometry();
}

eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress) {
    return OrvikRes::createButton(
        "ButtonBack.png", [fn = std::move(onPress)](eng::MenuItem*) { fn(); }, 8, false);
}

void playTouch() {
    OrvikAudio::playEffect("sfx/touch", false);
}

void logFactoryFailure(const char* what) {
    ENG_LOGE("frame: the layer of %s failed to initialise", what);
}

void initLayerOf(eng::Layer* layer, const SceneTraits& row, bool input, std::function<void()> onBackKey) {
    OrvikAnalytics::logScreen(row.name);
    // A child's name may be Arabic or carry accents the game's faces lack.
    eng::Label::setFallbackFonts({"fonts/Amiri.ttf", "fonts/DejaVu Sans.ttf"});
    switch (row.banner) {
        case BannerAtInit::None:
            break;
        case BannerAtInit::Hide:
            OrvikAds::hideBanner();
            break;
        case BannerAtInit::InterstitialThenHide:
            OrvikAds::showInterstitial(false);
            OrvikAds::hideBanner();
            break;
    }
    // Such a layer has been logged and had its banner call, but gets neither touch nor key
    // listeners.
    if (!input) return;
    layer->enableTouchHandlers(true);
    if (!onBackKey) {
        layer->enableKeyHandlers();
        return;
    }
    // The back key on press only; its release, like every other key, does nothing.
    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [fn = std::move(onBackKey)](int code) {
        if (code == eng::KEY_BACK) fn();
    };
    eng::EventDispatcher::instance().addListener(keys, layer);
}

void afterDelay(eng::Node* layer, float seconds, std::function<void()> fn) {
    layer->after(seconds, std::move(fn));
}

void addNativeAdOf(eng::Layer* layer, const SceneTraits& row) {
    if (row.nativeAd) CustomVar::addNativeAds(layer);
}

namespace {

LeaveGate& gate() {
    // Built on first use, so a gate can be set at any point of the program's start.
    static LeaveGate g;
    return g;
}

}  // namespace

void setLeaveGate(LeaveGate g) {
    gate() = std::move(g);
}

void leaveWithFade(eng::Layer* layer, const char* from, SceneFactory next, float fade, const Leaving& how) {
    layer->stopAllActions();
    OrvikAudio::stopAllEffects();
    if (how.stopMusic) OrvikAudio::stopBackgroundMusic();
    if (how.then) how.then();
    if (next == nullptr) return;
    // Asked only when there is a next screen, and after how.then has run. The gate is tested first
    // because calling an empty std::function throws.
    if (gate()) next = gate()(from, next);
    if (next == nullptr) return;
    // If the factory gives null, the scene is not replaced and the old screen stays, its actions
    // already stopped.
    if (auto scene = next()) eng::Director::instance().replaceScene(std::move(scene), fade);
}

}  // namespace frame

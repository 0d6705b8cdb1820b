#include "app/frame/SceneFrame.h"

#include <array>

#include "app/CustomVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "eng/core/Log.h"
#include "eng/director/Director.h"

namespace {

using B = BannerAtInit;

// Every screen of the game: screen name, banner at init, native ad, fade when leaving.
constexpr SceneReference kScenes[] = {
    {"SceneSplash", B::Hide, false, 0},
    {"SceneLoading", B::Hide, false, 0.15f},
    {"SceneMenu", B::InterstitialThenHide, false, 0.15f},
    {"SceneMap", B::Hide, false, 0.5f},
    {"SceneBelajar", B::None, false, 0.5f},
    {"SceneBermain01", B::None, true, 0.5f},
    {"SceneBermain02A", B::None, true, 0.5f},
    {"SceneBermain02B", B::None, true, 0.5f},
    {"SceneBermain03", B::None, true, 0.5f},
    {"SceneBermain04", B::None, true, 0.5f},
    {"SceneBermain05", B::None, true, 0.5f},
    {"SceneBermain06", B::None, true, 0.5f},
    {"SceneBermain07", B::None, true, 0.5f},
    {"SceneBermain08", B::Hide, false, 0.5f},
    {"SceneBermain09", B::None, true, 0.5f},
    {"SceneBermain10", B::None, true, 0.5f},
    {"SceneBermain11", B::None, true, 0.5f},
    {"SceneBermain12", B::None, true, 0.5f},
    {"SceneBermain13", B::None, true, 0.5f},
    {"SceneBermain14", B::None, true, 0.15f},
    {"SceneBermain15", B::None, true, 0.5f},
    {"SceneBermain16", B::None, true, 0.5f},
    {"SceneResult", B::None, true, 0.5f},
    {"ScenePilihKartuLebaran", B::None, true, 0.15f},
    {"SceneEditKartuLebaran", B::None, true, 0.15f},
    {"SceneKhususOrangTua", B::Hide, false, 0.15f},
    {"SceneInfo", B::Hide, false, 0.15f},
    {"SceneInfoAwal", B::None, false, 0.15f},
    {"SceneMore", B::Hide, false, 0.25f},
    {"SceneTokoOrvik", B::Hide, false, 0.25f},
    {"ScenePromo", B::None, false, 0.25f},
    {"SceneExit", B::None, false, 0.15f},
    {"SceneBye", B::Hide, false, 0},
};

void commonInit(eng::Layer* layer) {
    const std::string name = frame::screenName(layer);
    OrvikAnalytics::logScreen(name.c_str());
    const SceneReference* ref = sceneReference(name);
    if (ref == nullptr) {
        ENG_LOGW("frame: %s is not in the scene table", name.c_str());
        return;
    }
    switch (ref->banner) {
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
}

}  // namespace

const SceneReference* sceneReference(std::string_view screenName) {
    for (const auto& row : kScenes)
        if (screenName == row.screenName) return &row;
    return nullptr;
}

namespace frame {

std::string screenName(const eng::Layer* layer) {
    return eng::dynamicClassName(*layer);
}

void logFactoryFailure(const char* what) {
    ENG_LOGE("frame: the layer of %s failed to initialise", what);
}

void initLayer(eng::Layer* layer) {
    commonInit(layer);
    layer->enableTouchHandlers(true);
    layer->enableKeyHandlers();
}

void initLayerWithoutInput(eng::Layer* layer) {
    commonInit(layer);
}

void afterDelay(eng::Node* layer, float seconds, std::function<void()> fn) {
    layer->after(seconds, std::move(fn));
}

void addNativeAd(eng::Layer* layer) {
    const SceneReference* ref = sceneReference(screenName(layer));
    if (ref != nullptr && ref->nativeAd) CustomVar::addNativeAds(layer);
}

void leave(eng::Layer* layer, SceneFactory next) {
    const SceneReference* ref = sceneReference(screenName(layer));
    leave(layer, next, ref ? ref->fade : 0.15f);
}

void leave(eng::Layer* layer, SceneFactory next, float fade) {
    layer->stopAllActions();
    OrvikAudio::stopAllEffects();
    if (next == nullptr) return;
    if (auto scene = next()) eng::Director::instance().replaceScene(std::move(scene), fade);
}

}  // namespace frame

/*
 * Chooses at compile time between two sets of bodies for the same functions. When the ad header
 * can be included, the calls pass straight on to the ad classes, which hold the state; otherwise
 * they do nothing or return fixed answers, so callers need no conditional code. A function added
 * to one branch needs a body in the other, or its callers fail to link in one kind of build.
 */
#include "scenes/shell/HouseAds.h"

#if __has_include("ads/InternalAds.h")
#include "ads/InternalAds.h"
#include "ads/NativeAds.h"

bool houseads::available() {
    return true;
}
void houseads::addSideAds(eng::Node* layer, eng::Vec2 position, int zOrder, int layout) {
    OrvikInternalAds::addSideAds(layer, position, zOrder, layout);
}
void houseads::setSideAdsVisible(eng::Node* layer, bool visible) {
    OrvikInternalAds::setSideAdsVisible(layer, visible);
}
bool houseads::isAdLoaded(int id) {
    return OrvikInternalAds::isAdLoaded(id);
}
void houseads::showExitAds(eng::Node* layer, std::function<void(eng::MenuItem*)> close, const char* panel,
                           const char* closeImage) {
    OrvikInternalAds::showExitAds(layer, std::move(close), panel, closeImage);
}
void houseads::hideExitAds(eng::Node* layer) {
    OrvikInternalAds::hideExitAds(layer);
}
bool houseads::shouldShowExitAds() {
    return OrvikInternalAds::shouldShowExitAds;
}
void houseads::setShouldShowExitAds(bool on) {
    OrvikInternalAds::shouldShowExitAds = on;
}
bool houseads::isShowingExitAds() {
    return OrvikInternalAds::isShowingExitAds;
}
void houseads::removeNativeAd() {
    NativeAds::removeAds();
}

#else
#include "eng/core/Log.h"

namespace {
// Keeps what setShouldShowExitAds last stored; it starts true, and nothing else in this branch
// changes it.
bool gShouldShowExitAds = true;
}

bool houseads::available() {
    return false;
}
void houseads::addSideAds(eng::Node*, eng::Vec2, int, int) {
    ENG_LOGI("shell: this build has no house ads");
}
void houseads::setSideAdsVisible(eng::Node*, bool) {}
bool houseads::isAdLoaded(int) {
    return false;
}
// The close callback is dropped without being called, so a caller must not wait for it.
void houseads::showExitAds(eng::Node*, std::function<void(eng::MenuItem*)>, const char*, const char*) {}
void houseads::hideExitAds(eng::Node*) {}
bool houseads::shouldShowExitAds() {
    return gShouldShowExitAds;
}
void houseads::setShouldShowExitAds(bool on) {
    gShouldShowExitAds = on;
}
bool houseads::isShowingExitAds() {
    return false;
}
void houseads::removeNativeAd() {}
#endif

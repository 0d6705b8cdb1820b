/*
 * Turns the game's ad requests into calls on the host's wrapper classes and takes the host's ad
 * events back in. Most requests pick their wrapper by _AdServiceID and go out through hostVoid or
 * hostBool; the triggered and cross-promotion ones use a fixed wrapper. Events enter at
 * deliverHostEntry, which matches class and entry name and calls OrvikAdsListener. Both directions
 * meet in _allowBanner: showing and hiding write it, and the banner events read it to hide a
 * banner the game no longer wants.
 */
#include "app/ads/OrvikAds.h"

#include <cstring>
#include <string>

#include "app/host/HostBridge.h"
#include "app/host/HostMethods.h"

int32_t OrvikAds::_AdServiceID = 0;
bool OrvikAds::_isFirstAd = true;
std::atomic<bool> OrvikAds::_allowBanner{true};
int32_t OrvikAds::_crossInterstitialCounter = 0;

namespace {

enum class Kind { Banner, Interstitial, Video };

// Networks 0 and 3 share the AdMob names, since they differ only in how interstitials are chosen.
// Null stands for an unknown network, so a caller tests the result before passing it on as a class
// name.
const char* wrapperName(int network, Kind kind) {
    switch (network) {
        case 0:
        case 3:
            return kind == Kind::Banner ? "AdMobBannerWrapper" : "AdMobInterstitialAdsWrapper";
        case 1:
            if (kind == Kind::Video) return "VmaxInterstitialVideoWrapper";
            return kind == Kind::Banner ? "VmaxBannerWrapperNoAPI" : "VmaxInterstitialWrapper";
        case 2:
            return kind == Kind::Banner ? "KidozBannerWrapper" : "KidozInterstitialAdsWrapper";
        default:
            return nullptr;
    }
}

void hostVoid(const char* wrapper, const char* method, const HostArgs& args = {}) {
    HostBridge::callVoid(host::libraryClass(wrapper), method, args);
}

bool hostBool(const char* wrapper, const char* method) {
    return HostBridge::callBool(host::libraryClass(wrapper), method);
}

// The banner wrapper of the network, or null when the network is unknown.
const char* banner() {
    return wrapperName(OrvikAds::_AdServiceID, Kind::Banner);
}

}  // namespace

void OrvikAds::resetState() {
    _isFirstAd = true;
    _allowBanner = true;
    _crossInterstitialCounter = 0;
}

// The flag falls before the host is called, and it falls even when the network is unknown. A
// banner still loading at this moment is then caught by onBannerLoaded, which finds the flag false
// and hides it again.
void OrvikAds::hideBanner() {
    _allowBanner = false;
    if (const char* w = banner()) hostVoid(w, host::method::kHideBanner);
}

// Hides first, so the host gets a hide and then a show on every call. hideBanner clears
// _allowBanner, so the flag has to be raised after it and before the show; left false, the next
// banner event would hide the new banner.
void OrvikAds::showBanner() {
    hideBanner();
    _allowBanner = true;
    if (const char* w = banner()) hostVoid(w, host::method::kShowBanner);
}

void OrvikAds::setBannerToTop() {
    if (const char* w = banner()) hostVoid(w, host::method::kChangeBannerToTop);
}

void OrvikAds::setBannerToBottom() {
    if (const char* w = banner()) hostVoid(w, host::method::kChangeBannerToBottom);
}

// Networks 1 and unknown ones send nothing: only the AdMob and Kidoz banner wrappers are asked for
// a backdrop.
void OrvikAds::setBannerBackdropVisible(bool visible) {
    switch (_AdServiceID) {
        case 0:
        case 3:
            hostVoid("AdMobBannerWrapper", host::method::kSetBackdropVisibility, {visible});
            break;
        case 2:
            hostVoid("KidozBannerWrapper", host::method::kSetBackdropVisibility, {visible});
            break;
        default:
            break;
    }
}

bool OrvikAds::isBannerReady() {
    switch (_AdServiceID) {
        case 2:
            return hostBool("KidozBannerWrapper", host::method::kIsBannerReady);
        case 3:
            return hostBool("AdMobBannerWrapper", host::method::kIsBannerReady);
        default:
            return false;  // networks 0 and 1 do not ask the host
    }
}

bool OrvikAds::isInterstitialReady() {
    switch (_AdServiceID) {
        case 0:
            return hostBool("AdMobInterstitialAdsWrapper", host::method::kIsInterstitialReady);
        case 1:
            return hostBool("VmaxInterstitialWrapper", host::method::kIsInterstitialReady);
        case 2:
            return hostBool("KidozInterstitialAdsWrapper", host::method::kIsInterstitialReady);
        case 3:
            // Kidoz is asked only when AdMob has nothing ready, the same preference
            // showInterstitial follows.
            return hostBool("AdMobInterstitialAdsWrapper", host::method::kIsInterstitialReady) ||
                   hostBool("KidozInterstitialAdsWrapper", host::method::kIsInterstitialReady);
        default:
            return false;
    }
}

// The first call is swallowed before the network is looked at, so it is used up even when no ad
// was ready or the network is unknown. Only networks 0, 2 and 3 pass the flag to the host; network
// 1 shows without it.
void OrvikAds::showInterstitial(bool flag) {
    if (_isFirstAd) {
        _isFirstAd = false;
        return;
    }
    switch (_AdServiceID) {
        case 0:
            hostVoid("AdMobInterstitialAdsWrapper", host::method::kShowInterstitialAds, {flag});
            break;
        case 1:
            hostVoid("VmaxInterstitialWrapper", host::method::kShowInterstitial);
            break;
        case 2:
            hostVoid("KidozInterstitialAdsWrapper", host::method::kShowInterstitialAds, {flag});
            break;
        case 3:
            // Readiness is asked again at the moment of showing, as it may have changed since
            // isInterstitialReady. When AdMob is not ready the request goes to Kidoz without
            // asking whether that one is.
            if (hostBool("AdMobInterstitialAdsWrapper", host::method::kIsInterstitialReady)) {
                hostVoid("AdMobInterstitialAdsWrapper", host::method::kShowInterstitialAds, {flag});
            } else {
                hostVoid("KidozInterstitialAdsWrapper", host::method::kShowInterstitialAds, {flag});
            }
            break;
        default:
            break;
    }
}

bool OrvikAds::isInterstitialVideoAvailable() {
    switch (_AdServiceID) {
        case 1:
            return hostBool("VmaxInterstitialVideoWrapper", host::method::kIsInterstitialVideoAvailable);
        case 0:
        case 2:
        case 3:
            // These networks have no separate video wrapper, so an ordinary interstitial stands in
            // for the video.
            return isInterstitialReady();
        default:
            return false;
    }
}

// Only network 1 with a video ready reaches the video wrapper, and that path neither checks nor
// clears _isFirstAd. Every other case on a known network ends in showInterstitial, where the first
// request of the process is swallowed.
void OrvikAds::showInterstitialVideo() {
    if (!isInterstitialVideoAvailable()) {
        showInterstitial(true);
        return;
    }
    switch (_AdServiceID) {
        case 1:
            hostVoid("VmaxInterstitialVideoWrapper", host::method::kShowInterstitialVideo);
            break;
        case 0:
        case 2:
        case 3:
            showInterstitial(true);
            break;
        default:
            break;
    }
}

bool OrvikAds::isTriggeredAdsReady() {
    return hostBool("AdMobTriggeredAdsWrapper", host::method::kIsTriggeredAdsReady);
}

void OrvikAds::showTriggeredAds() {
    hostVoid("AdMobTriggeredAdsWrapper", host::method::kShowTriggeredAds);
}

void OrvikAds::showCrossInterstitial() {
    // Every second call shows an ad, starting with the second: the counter reads 0 (nothing), 1
    // (show), 2 (nothing), 3 (show). It rises on every call, whether or not an ad was requested.
    const int32_t c = _crossInterstitialCounter;
    if (c > 0 && c % 2 == 1) hostVoid("ChartboostWrapper", host::method::kShowCrossInterstitial);
    _crossInterstitialCounter = c + 1;
}

void OrvikAdsListener::onInterstitialShown() {}

void OrvikAdsListener::onInterstitialDismissed() {}

// A load can finish after the game has hidden the banner, so the hide is sent again here.
void OrvikAdsListener::onBannerLoaded() {
    if (!OrvikAds::_allowBanner) OrvikAds::hideBanner();
}

void OrvikAdsListener::onBannerFailedToLoad() {
    if (!OrvikAds::_allowBanner) OrvikAds::hideBanner();
}

void OrvikAnalytics::logScreen(const char* name) {
    HostBridge::callVoid(host::libraryClass(host::kAnalytics), host::method::kLogScreen, {std::string(name)});
}

void OrvikAnalytics::logAction(const char* category, const char* detail) {
    HostBridge::callVoid(host::libraryClass(host::kAnalytics), host::method::kLogEvent,
                         {std::string(category), std::string(detail)});
}

// Both names must match as a pair: a known entry name from a class outside its group gives false.
// The comma expressions run the listener and then yield true, so true means the entry was
// recognised, even where the listener does nothing. Both arguments go to strcmp and must not be
// null.
bool deliverHostEntry(const char* wrapperClass, const char* entry) {
    auto is = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    auto among = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (is(wrapperClass, n)) return true;
        return false;
    };
    const bool bannerClass = among({"AdMobBannerWrapper", "InmobiBannerAdsWrapper", "KidozBannerWrapper"});
    const bool interstitialClass =
        among({"AdMobInterstitialAdsWrapper", "VmaxInterstitialWrapper", "ChartboostWrapper",
               "InmobiInterstitialAdsWrapper", "KidozInterstitialAdsWrapper"});
    // This class has entry names of its own, so it is matched apart from the other interstitial
    // wrappers.
    const bool amazon = is(wrapperClass, "AmazonInterstitialAdsWrapper");
    if (bannerClass && is(entry, "onBannerLoaded")) return OrvikAdsListener::onBannerLoaded(), true;
    if (bannerClass && is(entry, "onBannerNotLoaded")) return OrvikAdsListener::onBannerFailedToLoad(), true;
    if ((interstitialClass && is(entry, "onInterstitialShown")) ||
        (amazon && is(entry, "onAmazonInterstitialShown")))
        return OrvikAdsListener::onInterstitialShown(), true;
    if ((interstitialClass && is(entry, "onInterstitialDismissed")) ||
        (amazon && is(entry, "onAmazonInterstitialDismissed")))
        return OrvikAdsListener::onInterstitialDismissed(), true;
    if (is(wrapperClass, "CreativeWrapper") && is(entry, "onCopyFileToSDSuccess")) return true;  // ignored
    return false;
}

/*
 * Turns the game's ad and analytics requests into calls of named host wrapper classes, most of
 * them picked by _AdServiceID. Events come back through deliverHostEntry, which maps a class and
 * entry name to a listener method. The two directions meet in _allowBanner: show and hide requests
 * set it, and banner events read it to hide a banner that is no longer wanted. Interstitial
 * requests share _isFirstAd, which swallows the first of them.
 */
#include "app/ads/OrvikAds.h"

#include <cstring>
#include <string>

#include "app/host/HostBridge.h"

int32_t OrvikAds::_AdServiceID = 0;
bool OrvikAds::_isFirstAd = true;
std::atomic<bool> OrvikAds::_allowBanner{true};
int32_t OrvikAds::_crossInterstitialCounter = 0;

namespace {

enum class Kind { Banner, Interstitial, Video };

// Networks 0 and 3 share the AdMob names. An unknown network gives null, which callers must test
// before libraryClass, since a null pointer cannot be appended to a string.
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

std::string libraryClass(const char* wrapper) {
    return std::string(HostBridge::kPackagePath) + "library/" + wrapper;
}

void hostVoid(const char* wrapper, const char* method, const HostArgs& args = {}) {
    HostBridge::callVoid(libraryClass(wrapper), method, args);
}

bool hostBool(const char* wrapper, const char* method) {
    return HostBridge::callBool(libraryClass(wrapper), method);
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

void OrvikAds::hideBanner() {
    // Cleared before the host is called, so that a banner event arriving during the call already
    // sees that no banner is wanted. It is cleared for an unknown network too.
    _allowBanner = false;
    if (const char* w = banner()) hostVoid(w, "hideBanner");
}

void OrvikAds::showBanner() {
    hideBanner();
    // Must follow hideBanner, which has just cleared the flag; left false, the next banner event
    // would hide the banner again.
    _allowBanner = true;
    if (const char* w = banner()) hostVoid(w, "showBanner");
}

void OrvikAds::setBannerToTop() {
    if (const char* w = banner()) hostVoid(w, "changeBannerToTop");
}

void OrvikAds::setBannerToBottom() {
    if (const char* w = banner()) hostVoid(w, "changeBannerToBottom");
}

// Networks 1 and unknown ones have no backdrop call here, so the request does nothing for them.
void OrvikAds::setBannerBackdropVisible(bool visible) {
    switch (_AdServiceID) {
        case 0:
        case 3:
            hostVoid("AdMobBannerWrapper", "setBackdropVisibility", {visible});
            break;
        case 2:
            hostVoid("KidozBannerWrapper", "setBackdropVisibility", {visible});
            break;
        default:
            break;
    }
}

bool OrvikAds::isBannerReady() {
    switch (_AdServiceID) {
        case 2:
            return hostBool("KidozBannerWrapper", "isBannerReady");
        case 3:
            return hostBool("AdMobBannerWrapper", "isBannerReady");
        default:
            return false;  // networks 0 and 1 do not ask the host
    }
}

bool OrvikAds::isInterstitialReady() {
    switch (_AdServiceID) {
        case 0:
            return hostBool("AdMobInterstitialAdsWrapper", "isInterstitialReady");
        case 1:
            return hostBool("VmaxInterstitialWrapper", "isInterstitialReady");
        case 2:
            return hostBool("KidozInterstitialAdsWrapper", "isInterstitialReady");
        case 3:
            // Kidoz is asked only when AdMob has nothing ready, the same preference
            // showInterstitial follows.
            return hostBool("AdMobInterstitialAdsWrapper", "isInterstitialReady") ||
                   hostBool("KidozInterstitialAdsWrapper", "isInterstitialReady");
        default:
            return false;
    }
}

void OrvikAds::showInterstitial(bool flag) {
    // Comes before the network is looked at, so the first request is used up whatever the network
    // is and whether or not an ad is ready.
    if (_isFirstAd) {
        _isFirstAd = false;
        return;
    }
    switch (_AdServiceID) {
        case 0:
            hostVoid("AdMobInterstitialAdsWrapper", "showInterstitialAds", {flag});
            break;
        case 1:
            hostVoid("VmaxInterstitialWrapper", "showInterstitial");
            break;
        case 2:
            hostVoid("KidozInterstitialAdsWrapper", "showInterstitialAds", {flag});
            break;
        case 3:
            // Readiness is asked at the moment of showing. Without a ready AdMob ad the request
            // goes to Kidoz unasked, so the host decides what happens if that has none either.
            if (hostBool("AdMobInterstitialAdsWrapper", "isInterstitialReady")) {
                hostVoid("AdMobInterstitialAdsWrapper", "showInterstitialAds", {flag});
            } else {
                hostVoid("KidozInterstitialAdsWrapper", "showInterstitialAds", {flag});
            }
            break;
        default:
            break;
    }
}

// Only network 1 has a separate video wrapper; for 0, 2 and 3 an ordinary interstitial stands in,
// so its readiness is the answer.
bool OrvikAds::isInterstitialVideoAvailable() {
    switch (_AdServiceID) {
        case 1:
            return hostBool("VmaxInterstitialVideoWrapper", "isInterstitialVideoAvailable");
        case 0:
        case 2:
        case 3:
            return isInterstitialReady();
        default:
            return false;
    }
}

// Falls back to an ordinary interstitial when no video is available. Each path through
// showInterstitial is subject to the swallowed first request, while a ready video on network 1
// goes straight to the host and leaves _isFirstAd as it was.
void OrvikAds::showInterstitialVideo() {
    if (!isInterstitialVideoAvailable()) {
        showInterstitial(true);
        return;
    }
    switch (_AdServiceID) {
        case 1:
            hostVoid("VmaxInterstitialVideoWrapper", "showInterstitialVideo");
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

// Triggered ads go to the AdMob wrapper whatever _AdServiceID says, unlike the requests above.
bool OrvikAds::isTriggeredAdsReady() {
    return hostBool("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady");
}

void OrvikAds::showTriggeredAds() {
    hostVoid("AdMobTriggeredAdsWrapper", "showTriggeredAds");
}

void OrvikAds::showCrossInterstitial() {
    const int32_t c = _crossInterstitialCounter;
    // Every second call reaches the host: the counter is 0 on the first call (nothing), 1 on the
    // second (shown), 2 on the third (nothing), 3 on the fourth (shown). The network setting plays
    // no part.
    if (c > 0 && c % 2 == 1) hostVoid("ChartboostWrapper", "showCrossInterstitial");
    _crossInterstitialCounter = c + 1;
}

void OrvikAdsListener::onInterstitialShown() {}

void OrvikAdsListener::onInterstitialDismissed() {}

void OrvikAdsListener::onBannerLoaded() {
    // A load can finish after the game has asked to hide the banner. hideBanner then addresses the
    // wrapper of the configured network, not the class that sent the event.
    if (!OrvikAds::_allowBanner) OrvikAds::hideBanner();
}

void OrvikAdsListener::onBannerFailedToLoad() {
    if (!OrvikAds::_allowBanner) OrvikAds::hideBanner();
}

// The name must not be null, as a std::string is built from it; the same holds for both arguments
// of logAction.
void OrvikAnalytics::logScreen(const char* name) {
    HostBridge::callVoid(libraryClass("FirebaseWrapper"), "logScreen", {std::string(name)});
}

void OrvikAnalytics::logAction(const char* category, const char* detail) {
    HostBridge::callVoid(libraryClass("FirebaseWrapper"), "logEvent",
                         {std::string(category), std::string(detail)});
}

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
    // Kept apart from the other interstitial classes because its entries have their own names:
    // "onInterstitialShown" from this class is unknown and returns false.
    const bool amazon = is(wrapperClass, "AmazonInterstitialAdsWrapper");
    // The comma runs the listener first and then returns true, so true means the entry was
    // recognised, not that the listener did anything. Both the class and the entry must match.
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

#pragma once
// Ad requests of the game, forwarded to the host's wrapper of the ad network this build uses.
// The game never waits for an ad: each request reaches the host or silently does nothing.

#include <atomic>
#include <cstdint>

class OrvikAds {
public:
    // The host's ad wrapper classes (under "com/orvikstudio/library/") that these requests reach.
    static constexpr const char* kWrapperClasses[] = {
        "AdMobBannerWrapper",           "VmaxBannerWrapperNoAPI",   "KidozBannerWrapper",
        "AdMobInterstitialAdsWrapper",  "VmaxInterstitialWrapper",  "KidozInterstitialAdsWrapper",
        "VmaxInterstitialVideoWrapper", "AdMobTriggeredAdsWrapper", "ChartboostWrapper"};

    // The ad network: 0 AdMob, 1 Vmax, 2 Kidoz, 3 AdMob banners with AdMob-then-Kidoz
    // interstitials; any other value turns every network-dependent request off. A build setting.
    static int32_t _AdServiceID;
    // True until the first interstitial request of the process has been swallowed.
    static bool _isFirstAd;
    // Whether the game wants a banner now. The host's listener thread reads it too.
    static std::atomic<bool> _allowBanner;
    static int32_t _crossInterstitialCounter;

    static void showBanner();
    static void hideBanner();
    static void setBannerToTop();
    static void setBannerToBottom();
    static void setBannerBackdropVisible(bool visible);
    static bool isBannerReady();
    static bool isInterstitialReady();
    static void showInterstitial(bool flag);
    static bool isInterstitialVideoAvailable();
    static void showInterstitialVideo();
    static bool isTriggeredAdsReady();
    static void showTriggeredAds();
    static void showCrossInterstitial();

    // Back to the start-of-process values (tests; the ad service id comes from the settings).
    static void resetState();
};

// The host's ad events. May run on any thread.
class OrvikAdsListener {
public:
    static void onInterstitialShown();
    static void onInterstitialDismissed();
    static void onBannerLoaded();
    static void onBannerFailedToLoad();
};

class OrvikAnalytics {
public:
    static void logScreen(const char* name);
    static void logAction(const char* category, const char* detail);
};

// Entry points the host calls, by its wrapper class (e.g. "AdMobBannerWrapper") and entry name
// (e.g. "onBannerLoaded"). Returns false for an entry the game does not know.
bool deliverHostEntry(const char* wrapperClass, const char* entry);

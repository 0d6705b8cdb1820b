#pragma once
// The host's classes and methods the game calls, each named once: the game's calls
// (GlobalVarHost, OrvikAds) and our desktop host's answers (DesktopHost) both read them.

#include <string>

#include "app/host/HostBridge.h"

namespace host {

// "com/orvikstudio/library/<wrapper>": the analytics and the ad networks' wrappers.
inline std::string libraryClass(const char* wrapper) {
    return std::string(HostBridge::kPackagePath) + "library/" + wrapper;
}
// The app's own services: files, mail, store, device queries, fetches.
inline std::string creativeClass() {
    return std::string(HostBridge::kPackagePath) + "wrapper/CreativeWrapper";
}

inline constexpr const char* kAnalytics = "FirebaseWrapper";

namespace method {
// CreativeWrapper
inline constexpr const char* kCopyFileToSD = "copyFileToSD";
inline constexpr const char* kShowRate = "showRate";
inline constexpr const char* kShowMail = "showMail";
inline constexpr const char* kIsTablet = "isTablet";
inline constexpr const char* kGetPackageName = "getPackageName";
inline constexpr const char* kGetCountry = "getCountry";
inline constexpr const char* kGetStringFromURL = "getStringFromURL";
inline constexpr const char* kOpenOtherApp = "openOtherApp";
// FirebaseWrapper
inline constexpr const char* kLogScreen = "logScreen";
inline constexpr const char* kLogEvent = "logEvent";
// The ad wrappers: without arguments, or with one boolean (kShowInterstitialAds,
// kSetBackdropVisibility); the kIs... ones answer a boolean.
inline constexpr const char* kShowBanner = "showBanner";
inline constexpr const char* kHideBanner = "hideBanner";
inline constexpr const char* kChangeBannerToTop = "changeBannerToTop";
inline constexpr const char* kChangeBannerToBottom = "changeBannerToBottom";
inline constexpr const char* kShowInterstitial = "showInterstitial";
inline constexpr const char* kShowInterstitialVideo = "showInterstitialVideo";
inline constexpr const char* kShowTriggeredAds = "showTriggeredAds";
inline constexpr const char* kShowCrossInterstitial = "showCrossInterstitial";
inline constexpr const char* kSetBackdropVisibility = "setBackdropVisibility";
inline constexpr const char* kShowInterstitialAds = "showInterstitialAds";
inline constexpr const char* kIsBannerReady = "isBannerReady";
inline constexpr const char* kIsInterstitialReady = "isInterstitialReady";
inline constexpr const char* kIsInterstitialVideoAvailable = "isInterstitialVideoAvailable";
inline constexpr const char* kIsTriggeredAdsReady = "isTriggeredAdsReady";
}  // namespace method

}  // namespace host

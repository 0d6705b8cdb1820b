#pragma once
// The native text ad: a ribbon that slides in from the top or bottom edge with an advertiser's
// icon, name and one-line title, fetched from an outside ad network as a small JSON response
// plus an icon picture. Whenever no such ad is ready the ribbon shows the built-in offline ad,
// which promotes one of the maker's apps. A one-second timer asks for the first ad at its fifth
// tick and for a new one 61 ticks after each outcome; the device's country is looked up too.
//
// Everything runs on the main thread. The timer thread only hands each tick over to the main
// thread (eng::main_thread::post), so no flag, text or downloader is shared between
// threads. The host's blocking fetch runs on a thread of its own (HostFetch): its answer
// reaches _jsonData on the main thread, and no frame waits for it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "eng/core/Math.h"
#include "eng/menu/Menu.h"
#include "eng/net/Downloader.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/sprite/Sprite.h"

// The first item of an ad response, as read (labels clipped).
struct NativeAdFields {
    std::string iconUrl, impUrl, clickUrl, title, advertiser;
    // The names of the members that were missing or no text, each followed by ". ".
    std::string missing;
};

class NativeAds {
public:
    // Limits on what the ad network and the location service may send.
    static constexpr size_t kMaxResponseBytes = 64 * 1024;  // "ad.json", after decompression
    static constexpr size_t kMaxLocationBytes = 16 * 1024;  // "location.json"
    static constexpr size_t kMaxIconBytes = 512 * 1024;
    static constexpr uint32_t kMaxIconSide = 1024;  // from the PNG header, before decoding
    // The advertiser's name and the title on the ribbon, in characters (cut with an ellipsis).
    static constexpr size_t kMaxLabelChars = 80;
    // Width of the ribbon's text column (the name and title lines), in the ribbon's units.
    static constexpr float kRibbonLineWidth = 600;
    // Side of a served icon on the ribbon, in the ribbon's units, whatever its pixels: a small
    // picture grows to it and a large one shrinks, so the ribbon always reads the same.
    static constexpr float kServedIconSide = 79.5f;

    // Address of the ad request.
    static std::string _nativeURL;
    // The response text in use.
    static std::string _jsonData;
    static std::string _parsedIconUrl, _parsedImpUrl, _parsedUrl, _parsedTitle, _parsedAdvertiserName;
    // Click address of the online ad last put on screen.
    static std::string _activeURL;
    // Country from the location lookup; "IGNORE_LOCATION" after a malformed ad response.
    static std::string _location;
    static bool _isIndonesia;
    static std::string _offlineTitle, _offlineText, _offlinePackage, _offlineIconPath;
    static bool _offlineMode;
    static bool _timerEnabled;
    // Tick count at which a new ad is requested (refresh rate + 1).
    static int32_t _refreshTime;
    // Ticks since the last outcome or refresh.
    static int32_t _timer;
    // Number in the file name of the current icon picture.
    static int32_t _refreshCounter;
    // A response file has arrived at least once.
    static bool _nativeLoaded;
    // A request (response and icon) is under way.
    static bool _onProgress;
    // The outcome of the current request cycle is settled (online ad or offline fallback).
    static bool _adsReady;
    // The current ad's impression has been reported, or needs no report.
    static bool _hasRegistered;
    static bool _isShowingOnlineAds;
    // The ribbon and the icon-ad panel now on screen (not kept alive by the service).
    static std::weak_ptr<eng::Node> ribbonPointer;
    static std::weak_ptr<eng::Node> panelPointer;
    static std::unique_ptr<eng::Downloader> _downloader;

    // Once at launch: refresh rate, timer thread, request address, downloader, the first host
    // fetch and the location lookup. Also routes CustomVar::addNativeAds here.
    static void initWithAdspotID(const char* adspotId);
    static void setOfflineData(const char* title, const char* text, const char* package,
                               const char* iconPath);

    // The ribbon on the layer (one per layer), dropping in to the position.
    static void createTextAds(eng::Node* layer, float x, float y, const char* font, float size,
                              eng::Color3B textColor, eng::Color3B ribbonColor, int zOrder);
    // The icon-ad panel on the layer (one per layer).
    static void createIconAds(eng::Node* layer, float x, float y, int zOrder);
    // Sends the ads on screen away (a screen's closing).
    static void removeAds();

    // One tick of the timer.
    static void timer();
    // Runs fn on a new background thread at once and then every interval, forever (nothing when
    // the timer is disabled).
    static void adsScheduler(std::function<void()> fn, unsigned intervalMs);

    // Reads a response's text; nullopt when it holds no ad (no JSON, no "items", an empty list).
    static std::optional<NativeAdFields> readResponse(std::string_view text);
    // The country from a location answer: its "country" text, the raw text when it has none,
    // nothing when it is not JSON.
    static std::string readLocation(std::string_view text);
    static void downloadAds();
    static void downloadLocation();
    static void downloadIcon();
    static void downloadParseSuccess();
    static void downloadParseFailed();
    static void reset();
    static void registerImpression();

    static std::string getAdvertiserName();
    static std::string getTitle();
    static std::string getUrl();
    static eng::Ref<eng::Sprite> getAdvertiserIcon();

    // A button of the two sprites, the normal one tinted with the colour and the selected one with
    // its pressed shade; a tap calls TextAdsClickCallback.
    static eng::Ref<eng::MenuItemSprite> createButton(eng::Color3B color, eng::Ref<eng::Sprite> normal,
                                                      eng::Ref<eng::Sprite> selected);
    // The pressed shade of a colour.
    static eng::Color3B pressedColor(eng::Color3B color);
    static void TextAdsClickCallback(eng::MenuItem* sender);

    static void setRefreshRate(int rate);
    static void setTimerEnabled(bool enabled, int rate);
    static bool isOfflineMode() { return _offlineMode; }
    static bool isIndonesia();

    // The writable-directory file of icon picture n ("adicon<n>.png").
    static std::string iconFileName(int n);

    // Stops the timer thread and returns every member to its start value (tests).
    static void resetForTests();

private:
    static void onDownloaded(const eng::DownloadTask& task);
    static void onDownloadFailed(const eng::DownloadTask& task);
    static void onResponse();
    static void markImpression();
    static void fetchHostText();
    static bool iconFits(const std::string& path);
    static eng::PictureLimits iconLimits();
};

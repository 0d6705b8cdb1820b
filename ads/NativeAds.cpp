/*
 * Runs the cycle that fetches an advertisement, falls back to a built-in one and draws either as a
 * ribbon or an icon panel. A tick calls downloadAds, the downloader's callbacks lead through
 * onResponse, downloadParseSuccess and downloadIcon, and only the arrival of the icon file takes
 * the service out of offline mode. A failure on that path settles the cycle as offline and
 * restarts the tick count. All state is static and shared, so the getters used for drawing also
 * record what is on screen and mark the impression. initWithAdspotID has to run first, because it
 * sets the refresh time, the ticker and the request address.
 */
#include "ads/NativeAds.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>

#include <rapidjson/document.h>

#include "ads/BackgroundTicker.h"
#include "ads/HostFetch.h"
#include "ads/TextLimit.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/settings/Settings.h"
#include "eng/action/Actions.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"
#include "eng/render/PngHeader.h"
#include "eng/scene/ActionManager.h"
#include "eng/ui/Label.h"

std::string NativeAds::_nativeURL;
std::string NativeAds::_jsonData;
std::string NativeAds::_parsedIconUrl;
std::string NativeAds::_parsedImpUrl;
std::string NativeAds::_parsedUrl;
std::string NativeAds::_parsedTitle;
std::string NativeAds::_parsedAdvertiserName;
std::string NativeAds::_activeURL;
std::string NativeAds::_location;
bool NativeAds::_isIndonesia = false;
std::string NativeAds::_offlineTitle;
std::string NativeAds::_offlineText;
std::string NativeAds::_offlinePackage;
std::string NativeAds::_offlineIconPath;
// Starts offline, so a ribbon asked for before the first icon has arrived shows the built-in ad.
bool NativeAds::_offlineMode = true;
bool NativeAds::_timerEnabled = true;
int32_t NativeAds::_refreshTime = 0;
int32_t NativeAds::_timer = 0;
// Starts at 2 because downloadIcon removes the file numbered two below the counter: the first call
// removes adicon0.png and fetches adicon3.png.
int32_t NativeAds::_refreshCounter = 2;
bool NativeAds::_nativeLoaded = false;
bool NativeAds::_onProgress = false;
bool NativeAds::_adsReady = false;
bool NativeAds::_hasRegistered = false;
bool NativeAds::_isShowingOnlineAds = false;
std::weak_ptr<eng::Node> NativeAds::ribbonPointer;
std::weak_ptr<eng::Node> NativeAds::panelPointer;
std::unique_ptr<eng::Downloader> NativeAds::_downloader;

namespace {

// Answers come from servers: parsed without recursion, so that deep nesting cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// These names serve both as file name and as task identifier. A task with any other identifier is
// treated as an icon, so a further kind of download needs its own branch in the check,
// onDownloaded and onDownloadFailed.
constexpr const char* kResponseFile = "ad.json";
constexpr const char* kLocationFile = "location.json";
// A downloaded response this short is not an ad.
constexpr size_t kShortResponse = 14;

std::shared_ptr<ads::BackgroundTicker> gTicker;
// Bumped by resetForTests, so that a tick handed over by an old thread is dropped.
unsigned gGeneration = 0;
// Icon files that passed their check on the way in, during this run: a ribbon shows only these and
// reads none of them.
std::unordered_set<std::string> gCheckedIcons;

std::string writable(const std::string& name) {
    return eng::Files::cachePath() + "/" + name;
}

bool fileExists(const std::string& path) {
    return eng::Files::exists(path);
}

// A text member of an object; absent, or present but not a text, gives nothing.
const rapidjson::Value* textMember(const rapidjson::Value& object, const char* name) {
    // FindMember may only be called on an object, so an ad item that is a number or a text counts
    // as having no members.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return nullptr;
    return &it->value;
}

// The order of the tests matters: HasMember may only be called once the document is known to be an
// object. The type of "items" is left open here; readResponse also requires a non-empty array.
bool hasItems(const rapidjson::Document& doc) {
    return !doc.HasParseError() && doc.IsObject() && doc.HasMember("items");
}

// A text member clipped to what a label may show.
// A ribbon line: one line within the ribbon's text column, whatever the server sent, so a long
// name never wraps and pushes the title out of the ribbon onto the screen.
void setOneLine(eng::Label& label, const std::string& text) {
    // The label itself measures each candidate, so font and outline must be set before. Measuring
    // leaves a trial text in the label, which the outer setString replaces with the fitted one.
    label.setString(ads::fitOneLine(text, NativeAds::kRibbonLineWidth, [&label](std::string_view s) {
        label.setString(s);
        return label.getContentSize().width;
    }));
}

void copyLabel(const rapidjson::Value& v, std::string& into) {
    into = ads::clipText({v.GetString(), v.GetStringLength()}, NativeAds::kMaxLabelChars);
}

}  // namespace

void NativeAds::initWithAdspotID(const char* adspotId) {
    setRefreshRate(60);
    // Captured by value in each tick: one already posted when resetForTests bumps the counter
    // finds a different number and does nothing.
    const unsigned generation = gGeneration;
    adsScheduler(
        [generation] {
            eng::main_thread::post([generation] {
                if (generation == gGeneration) timer();
            });
        },
        1000);
    // Must be set before fetchHostText, which copies the address for its worker. A null adspotId
    // gives an empty adspot_id parameter.
    _nativeURL = Settings::text("native_ad_base") + "/ad?adspot_id=" + std::string(adspotId ? adspotId : "") +
                 "&ad_type=5&audience_id_type=3&os=android&number=1";
    reset();
    fetchHostText();
    downloadLocation();

    NativeAdPlacement::place = [](eng::Node* layer, eng::Vec2 position, const char* font, float size,
                                  eng::Color3B text, eng::Color3B ribbon, int zOrder) {
        createTextAds(layer, position.x, position.y, font, size, text, ribbon, zOrder);
    };
}

void NativeAds::setOfflineData(const char* title, const char* text, const char* package,
                               const char* iconPath) {
    _offlineTitle = title ? title : "";
    _offlineText = text ? text : "";
    _offlinePackage = package ? package : "";
    _offlineIconPath = iconPath ? iconPath : "";
}

void NativeAds::adsScheduler(std::function<void()> fn, unsigned intervalMs) {
    if (!_timerEnabled) return;
    // The ticker takes seconds, so 1000 ms becomes 1.0. Since nothing is started while the timer
    // is disabled, _timerEnabled must be true when initWithAdspotID runs for ticks to come at all.
    gTicker = ads::BackgroundTicker::start(std::move(fn), intervalMs / 1000.0);
}

void NativeAds::timer() {
    if (!_timerEnabled) return;
    ++_timer;
    // Applies only until a response file has arrived; after that, requests follow the refresh time
    // alone.
    if (_timer == 5 && !_nativeLoaded) downloadAds();
    // Compares for equality, so a request still under way at this tick is left alone and _timer
    // counts on past _refreshTime. It returns to 0 when that request settles. Ribbons created
    // meanwhile see _timer >= _refreshTime with _adsReady false and wait.
    if (_timer == _refreshTime && !_onProgress) {
        _timer = 0;
        _adsReady = false;
        _offlineMode = true;
        downloadAds();
    }
}

// Replaces the downloader and forgets the parsed ad, but leaves the mode, the timer and the
// progress flag as they are. The callbacks are set on the new downloader before any task is
// created on it.
void NativeAds::reset() {
    _parsedIconUrl.clear();
    _parsedImpUrl.clear();
    _parsedUrl.clear();
    _parsedTitle.clear();
    _parsedAdvertiserName.clear();
    _downloader = std::make_unique<eng::Downloader>();
    _downloader->onTaskSuccess = [](const eng::DownloadTask& task) { onDownloaded(task); };
    _downloader->onTaskError = [](const eng::DownloadTask& task, int, const std::string&) {
        onDownloadFailed(task);
    };
    // An icon larger than an icon may be (or no picture at all) is refused on its way, so no frame
    // reads it: it fails like any download and the offline ad stands instead.
    _downloader->check = [](const eng::DownloadTask& task, const std::string& file) {
        const bool icon = task.identifier != kResponseFile && task.identifier != kLocationFile;
        return !icon || iconFits(file) ? std::string() : std::string("not an icon the ribbon can show");
    };
}

void NativeAds::downloadAds() {
    // One cycle at a time: the flag stays set from here through the icon download and is cleared
    // only when the cycle succeeds or fails, so repeated calls in between do nothing.
    if (_onProgress) return;
    _onProgress = true;
    if (!_downloader) reset();
    _downloader->createDownloadFileTask(_nativeURL, kResponseFile, kResponseFile, kMaxResponseBytes);
}

void NativeAds::onDownloaded(const eng::DownloadTask& task) {
    if (task.identifier == kResponseFile) {
        onResponse();
    } else if (task.identifier == kLocationFile) {
        // An unreadable file gives an empty text, which is no JSON, so _location becomes empty and
        // the next icon asks for the country again.
        _location = readLocation(eng::Files::readText(writable(kLocationFile)).value_or(std::string()));
    } else {
        // The icon picture: decoded now, off the main thread, so the next ribbon shows it at once.
        gCheckedIcons.insert(task.storagePath);
        eng::PictureDecoder::frame(task.storagePath, iconLimits());
        _timer = 0;
        _onProgress = false;
        _adsReady = true;
        // The one place that switches to the online ad: the texts were stored earlier, so from
        // here on texts and picture belong together.
        _offlineMode = false;
        // Fewer than three characters counts as no country. "IGNORE_LOCATION" is longer, so after
        // a response with missing members no further lookup starts here.
        if (_location.size() < 3) downloadLocation();
    }
}

void NativeAds::onDownloadFailed(const eng::DownloadTask& task) {
    if (task.identifier == kResponseFile) {
        downloadParseFailed();
    } else if (task.identifier == kLocationFile) {
        // Nothing: the next stored icon asks again while the country is unknown.
    } else {
        // The icon failed although the response was good. The cycle is settled as offline, and the
        // impression is marked as done because this ad is not going to be shown.
        _timer = 0;
        _offlineMode = true;
        _adsReady = true;
        _onProgress = false;
        _hasRegistered = true;
    }
}

void NativeAds::onResponse() {
    // Set even when the content turns out unusable, which ends the request at the fifth tick;
    // later attempts wait for the refresh time.
    _nativeLoaded = true;
    const std::string text = eng::Files::readText(writable(kResponseFile)).value_or(std::string());
    // A file of more than 14 bytes replaces the text held. With a shorter one the host's answer
    // already in _jsonData is used, provided it is itself longer than 14; otherwise the cycle
    // fails.
    if (text.size() > kShortResponse) {
        _jsonData = text;
    } else if (_jsonData.size() <= kShortResponse) {
        downloadParseFailed();
        return;
    }
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(_jsonData.c_str(), _jsonData.size());
    if (!hasItems(doc)) {
        downloadParseFailed();
        return;
    }
    downloadParseSuccess();
}

std::optional<NativeAdFields> NativeAds::readResponse(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    // hasItems runs first, because doc["items"] may only be used when the member exists.
    if (!hasItems(doc) || !doc["items"].IsArray() || doc["items"].Empty()) return std::nullopt;
    const rapidjson::Value& first = doc["items"][0];
    NativeAdFields out;
    struct Field {
        const char* name;
        std::string* into;
        bool label;
    };
    // All five members are required by downloadParseSuccess. An item without "imp_url" and "title"
    // gives missing = "imp_url. title. ". Only the two texts shown on the ribbon are clipped;
    // addresses are kept whole, since a cut one would no longer work.
    const Field fields[] = {{"creative_url", &out.iconUrl, false},
                            {"imp_url", &out.impUrl, false},
                            {"click_url", &out.clickUrl, false},
                            {"title", &out.title, true},
                            {"displayed_advertiser", &out.advertiser, true}};
    for (const auto& f : fields) {
        if (const auto* v = textMember(first, f.name)) {
            if (f.label) {
                copyLabel(*v, *f.into);
            } else {
                f.into->assign(v->GetString(), v->GetStringLength());
            }
        } else {
            out.missing += f.name;
            out.missing += ". ";
        }
    }
    return out;
}

std::string NativeAds::readLocation(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError()) return {};
    // textMember copes with JSON that is no object, so an answer that is a bare JSON text falls
    // through and is returned raw, with its quotes, clipped to kMaxLabelChars.
    if (const auto* country = textMember(doc, "country")) {
        std::string out;
        copyLabel(*country, out);
        return out;
    }
    return ads::clipText(text, kMaxLabelChars);
}

void NativeAds::downloadParseSuccess() {
    auto ad = readResponse(_jsonData);
    if (!ad) {
        downloadParseFailed();
        return;
    }
    // Stays offline until the icon is stored; otherwise a ribbon drawn now would pair the new
    // texts with no picture.
    _offlineMode = true;
    if (!ad->missing.empty()) {
        downloadParseFailed();
        // Set after the failure handling. A location answer that arrives later still overwrites
        // it.
        _location = "IGNORE_LOCATION";
        OrvikAnalytics::logAction("PERINGATAN", ("Native_Key invalid : " + ad->missing).c_str());
        return;
    }
    _parsedIconUrl = std::move(ad->iconUrl);
    _parsedImpUrl = std::move(ad->impUrl);
    _parsedUrl = std::move(ad->clickUrl);
    _parsedTitle = std::move(ad->title);
    _parsedAdvertiserName = std::move(ad->advertiser);
    // A new ad has a new impression to report. The flag goes back to false nowhere else in the
    // cycle, which limits reports to one per accepted response.
    _hasRegistered = false;
    downloadIcon();
    // Clears _jsonData, so it has to come after the ad was read from it. The answer becomes the
    // reserve text for the next cycle's onResponse.
    fetchHostText();
}

void NativeAds::fetchHostText() {
    // The text read so far is not kept while the host's answer is on its way.
    _jsonData.clear();
    const unsigned generation = gGeneration;
    // The address is copied into the request so that the worker thread never reads the static
    // member.
    ads::HostFetch::request([url = _nativeURL] { return GlobalVar::jniGetStringFromURL(url); },
                            [generation](std::string text) {
                                if (generation == gGeneration) _jsonData = std::move(text);
                            });
}

// The same limits as iconFits, so that the decoder works to the bounds the file was already
// checked against.
eng::PictureLimits NativeAds::iconLimits() {
    return {kMaxIconBytes, kMaxIconSide, kMaxIconSide};
}

bool NativeAds::iconFits(const std::string& path) {
    return eng::checkOutsidePngFile(path, kMaxIconBytes, kMaxIconSide, kMaxIconSide).has_value();
}

std::string NativeAds::iconFileName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "adicon%d.png", n);
    return name;
}

void NativeAds::downloadIcon() {
    // Each icon gets a fresh number and the two before it stay on disk, so a ribbon still on
    // screen keeps its file. With the counter at 5, adicon3.png is removed, adicon4.png and
    // adicon5.png stay, and adicon6.png is fetched.
    const std::string old = writable(iconFileName(_refreshCounter - 2));
    if (fileExists(old)) eng::Files::removeFile(old);
    // The decoded picture and the checked mark go with the file. A stale mark would vouch for
    // another file stored under that name later.
    eng::PictureDecoder::forget(old);
    gCheckedIcons.erase(old);
    ++_refreshCounter;
    const std::string name = iconFileName(_refreshCounter);
    if (!_downloader) reset();
    _downloader->createDownloadFileTask(_parsedIconUrl, name, name, kMaxIconBytes);
}

// Settles the cycle as offline: _adsReady lets waiting ribbons appear, _onProgress allows the next
// request, and the tick count starts again. _activeURL is kept, since an online ad may still be on
// screen.
void NativeAds::downloadParseFailed() {
    _parsedIconUrl.clear();
    _parsedImpUrl.clear();
    _parsedUrl.clear();
    _parsedTitle.clear();
    _parsedAdvertiserName.clear();
    _timer = 0;
    _offlineMode = true;
    _adsReady = true;
    _onProgress = false;
    _hasRegistered = true;
    fetchHostText();
}

void NativeAds::downloadLocation() {
    if (!_downloader) reset();
    _downloader->createDownloadFileTask(Settings::text("geolocation_base") + "/json/", kLocationFile,
                                        kLocationFile, kMaxLocationBytes);
}

// Only a positive answer is remembered; a negative one is worked out again on each call. The
// host's country decides when it is not empty, and the looked-up _location counts only when it is.
bool NativeAds::isIndonesia() {
    if (_isIndonesia) return true;
    const std::string country = GlobalVar::jniGetCountry();
    if (country == "Indonesia") {
        _isIndonesia = true;
        return true;
    }
    _isIndonesia = false;
    if (!country.empty()) return false;
    if (_location == "Indonesia") {
        _isIndonesia = true;
        return true;
    }
    return false;
}

void NativeAds::markImpression() {
    if (_hasRegistered) return;
    registerImpression();
    _hasRegistered = true;
}

// Offline there is no served ad to report; the built-in one has no impression address.
void NativeAds::registerImpression() {
    if (_offlineMode) return;
    eng::HttpClient::get(_parsedImpUrl);
}

// Reading the name has effects: it records whether a served or the built-in ad is being shown,
// which decides what a tap does, and marks the impression.
std::string NativeAds::getAdvertiserName() {
    if (_offlineMode) {
        _isShowingOnlineAds = false;
        return _offlineTitle;
    }
    _isShowingOnlineAds = true;
    markImpression();
    return _parsedAdvertiserName;
}

std::string NativeAds::getTitle() {
    if (_offlineMode) {
        _isShowingOnlineAds = false;
        return _offlineText;
    }
    _isShowingOnlineAds = true;
    // Copied when the title is drawn, because a refresh may replace or clear _parsedUrl while this
    // ad is still on screen; a tap must open the address of the ad the player sees.
    _activeURL = getUrl();
    markImpression();
    return _parsedTitle;
}

std::string NativeAds::getUrl() {
    return _parsedUrl;
}

eng::Ref<eng::Sprite> NativeAds::getAdvertiserIcon() {
    if (!_offlineMode) {
        // The counter starts over with each run, so a file of this name may be left from an
        // earlier one. The checked set, filled only in this run, keeps such a file from being
        // shown.
        const std::string icon = writable(iconFileName(_refreshCounter));
        // Sized from its header; the pixels come from the decoder's thread when they are ready.
        auto frame = gCheckedIcons.count(icon) && fileExists(icon)
                         ? eng::PictureDecoder::frame(icon, iconLimits())
                         : nullptr;
        if (frame) {
            auto sprite = eng::Sprite::createWithSpriteFrame(std::move(frame));
            // Used as it stands by the icon panel; createTextAds replaces it with a scale worked
            // out from the picture's size.
            sprite->setScale(0.33f);
            _isShowingOnlineAds = true;
            markImpression();
            return sprite;
        }
        // The picture is gone or cannot be framed: the whole service turns offline, so that the
        // name and title read afterwards match the built-in icon.
        downloadParseFailed();
    }
    _isShowingOnlineAds = false;
    return eng::Sprite::create(_offlineIconPath);
}

eng::Color3B NativeAds::pressedColor(eng::Color3B c) {
    auto shift = [](uint8_t v, int by) { return static_cast<uint8_t>(std::clamp(int(v) + by, 0, 255)); };
    int by = 40;
    // Dark is tested before bright. (20, 230, 100) has a channel below 40, so it is lightened to
    // (60, 255, 140), with 270 clamped to 255; (220, 100, 50) is darkened to (180, 60, 10).
    // Colours in between are lightened.
    if (c.r < 40 || c.g < 40 || c.b < 40) {
        by = 40;
    } else if (c.r > 215 || c.g > 215 || c.b > 215) {
        by = -40;
    }
    return {shift(c.r, by), shift(c.g, by), shift(c.b, by)};
}

eng::Ref<eng::MenuItemSprite> NativeAds::createButton(eng::Color3B color, eng::Ref<eng::Sprite> normal,
                                                      eng::Ref<eng::Sprite> selected) {
    // The two sprites must be separate objects and not null: each gets its own tint, and a shared
    // one would end up with the pressed shade in both states.
    normal->setColor(color);
    selected->setColor(pressedColor(color));
    return eng::MenuItemSprite::create(normal, selected,
                                       [](eng::MenuItem* item) { TextAdsClickCallback(item); });
}

void NativeAds::TextAdsClickCallback(eng::MenuItem*) {
    // Follows what the getters last handed out, not _offlineMode, which a refresh sets while a
    // served ad is still on screen.
    if (_isShowingOnlineAds) {
        // The address came from the ad network: only a web address is opened.
        if (eng::HttpClient::isHttpUrl(_activeURL)) {
            eng::Platform::openUrl(_activeURL);
        } else {
            ENG_LOGW("native ads: refused to open \"%s\"", _activeURL.c_str());
        }
    } else {
        GlobalVar::jniOpenOtherApps(_offlinePackage);
    }
}

void NativeAds::createTextAds(eng::Node* layer, float x, float y, const char* font, float size,
                              eng::Color3B textColor, eng::Color3B ribbonColor, int zOrder) {
    using namespace eng::act;
    // The menu added at the end carries this name, which keeps a layer to one ribbon, also when
    // several delayed calls are waiting.
    if (!layer || layer->getChildByName("nativeadsribbon")) return;

    if (_timer >= _refreshTime && !_adsReady) {
        // A request has outlasted the refresh time: ask again and come back in a second.
        downloadAds();
        // The font name is copied, since the caller's pointer may no longer be valid when the call
        // runs a second later.
        const std::string fontFile = font ? font : "";
        layer->runAction(seq(delay(1), call([layer, x, y, fontFile, size, textColor, ribbonColor, zOrder] {
                                 createTextAds(layer, x, y, fontFile.c_str(), size, textColor, ribbonColor,
                                               zOrder);
                             })));
        return;
    }
    markImpression();

    auto ribbon = createButton(ribbonColor, eng::Sprite::create("native_data/Ribbon0.png"),
                               eng::Sprite::create("native_data/Ribbon0.png"));
    const bool bottom = y < 100;
    // The ribbon starts 120 outside its place and moves back by the same amount. At y = 700 it
    // starts at 820 and comes down; at y = 60 it starts at -60 and comes up.
    const float d = bottom ? -120.0f : 120.0f;
    ribbon->setPosition(x, y + d);
    ribbon->setScale(0.85f * (GlobalVar::winSize.width / 1366));
    ribbon->setName("ribbon");
    // removeAds reads the tag to pick the way out: 1 leaves upwards, 2 downwards.
    ribbon->setTag(bottom ? 2 : 1);
    if (auto previous = ribbonPointer.lock()) previous->stopAllActions();
    ribbonPointer = ribbon;

    const eng::Size ribbonSize = ribbon->getContentSize();
    const eng::Size shown = ribbonSize * ribbon->getScale();
    // The area covered after the slide, worked out from the target position and not from where the
    // ribbon starts: 600 wide at x = 683 begins at 383.
    NativeAdPlacement::resting = {{x - shown.width / 2, y - shown.height / 2}, shown};
    auto badge = eng::Sprite::create("internal/data/AdColor.png");
    badge->setScale(0.75f);
    const eng::Size badgeSize = badge->getContentSize();
    GlobalVar::addChildFromParent(badge.get(), ribbon.get(),
                                  ribbonSize.width / 2 - 0.375f * badgeSize.width - 75,
                                  ribbonSize.height / 2 - 0.375f * badgeSize.height - 30);

    // The icon first: a missing icon file turns the service offline, and the lines follow it.
    auto icon = getAdvertiserIcon();
    const eng::Size iconSize = icon->getContentSize();
    icon->setScale(0);
    GlobalVar::addChildFromParent(icon.get(), ribbon.get(), -388.0f, -5.0f);
    // The house icon keeps its own size; a served one is fitted to one side whatever its pixels,
    // with the lines beside it where they stand for a 300-pixel icon shown at 0.265.
    const float iconScale =
        _offlineMode ? 0.6f : kServedIconSide / std::max({iconSize.width, iconSize.height, 1.0f});
    // A house icon 200 wide puts the lines at 100 - 438 = -338. The fixed -288 is the same sum for
    // a 300-pixel icon, 150 - 438.
    const float lineX = _offlineMode ? iconSize.width / 2 - 438 : -288.0f;

    const std::string fontFile = font ? font : "";
    auto name = eng::Label::create("", fontFile, size + 5);
    name->setAlignment(eng::HAlign::Left, eng::VAlign::Top);
    name->setTextColor({255, 255, 255, 255});
    name->enableOutline({0, 0, 0, 255}, 2);
    name->enableShadow({0, 0, 0, 255}, {2, -2}, 1);
    name->setAnchorPoint({0, 1});
    setOneLine(*name, getAdvertiserName());
    GlobalVar::addChildFromParent(name.get(), ribbon.get(), lineX, 40.0f);

    auto title = eng::Label::create("", fontFile, size);
    setOneLine(*title, getTitle());
    title->setTextColor({textColor.r, textColor.g, textColor.b, 255});
    title->setAnchorPoint({0, 1});
    // Placed 3 units below the name, so the name must have its final text before its height is
    // read: a height of 30 puts the title at 7.
    GlobalVar::addChildFromParent(title.get(), ribbon.get(), lineX, 40 - (name->getContentSize().height + 3));

    auto menu = eng::Menu::create({ribbon});
    menu->setPosition(0, 0);
    menu->setName("nativeadsribbon");
    layer->addChild(menu, zOrder);

    // Plain pointers are enough here: both nodes are children of the ribbon that runs the action.
    eng::Sprite* iconNode = icon.get();
    eng::Label* titleNode = title.get();
    // The icon was scaled to 0 and grows only after the ribbon has arrived, 0.75 s for the slide
    // and 0.15 s of delay, while the title pulses between 1 and 1.04 for good.
    ribbon->runAction(seq(backOut(moveBy(0.75f, {0, -d})), call([iconNode, titleNode, iconScale] {
                              iconNode->runAction(seq(delay(0.15f), backOut(scaleTo(0.25f, iconScale))));
                              titleNode->runAction(forever(
                                  seq(sineInOut(scaleTo(0.65f, 1.04f)), sineInOut(scaleTo(0.65f, 1)))));
                          })));
}

// Follows the ribbon's waiting rule and keeps one panel per layer by the menu's name,
// "nativeadsicon".
void NativeAds::createIconAds(eng::Node* layer, float x, float y, int zOrder) {
    using namespace eng::act;
    if (!layer || layer->getChildByName("nativeadsicon")) return;

    if (_timer >= _refreshTime && !_adsReady) {
        downloadAds();
        layer->runAction(seq(delay(1), call([layer, x, y, zOrder] { createIconAds(layer, x, y, zOrder); })));
        return;
    }
    markImpression();

    auto panel = createButton(eng::Color3B::white(), eng::Sprite::create("native_data/Panel.png"),
                              eng::Sprite::create("native_data/Panel.png"));
    panel->setPosition(x, y);
    panel->setName("panel");
    if (auto previous = panelPointer.lock()) previous->stopAllActions();
    panelPointer = panel;

    auto icon = getAdvertiserIcon();
    icon->setPosition(0, 13);
    GlobalVar::addChildFromParent(icon.get(), panel.get(), -1);

    auto menu = eng::Menu::create({panel});
    menu->setPosition(0, 0);
    menu->setName("nativeadsicon");
    layer->addChild(menu, zOrder);

    panel->setScale(0);
    panel->runAction(seq(spawn(backOut(scaleTo(0.25f, 1)), jumpBy(0.25f, {0, 0}, 40, 1)), delay(0.5f),
                         forever(seq(scaleTo(1.6f, 1, 0.85f), backOut(scaleTo(0.5f, 1))))));
}

void NativeAds::removeAds() {
    using namespace eng::act;
    // Nothing is taken off the layer here, the nodes only move or shrink out of view. The weak
    // pointers are locked first because the layer may already be gone.
    if (auto ribbon = ribbonPointer.lock()) {
        ribbon->stopAllActions();
        const float dy = ribbon->getTag() == 1 ? 120.0f : -1120.0f;
        ribbon->runAction(backIn(moveBy(0.65f, {0, dy})));
    }
    ribbonPointer.reset();
    if (auto panel = panelPointer.lock()) {
        // The panel's endless squash runs on the panel itself and would work against the shrinking
        // if it were not stopped.
        panel->stopAllActions();
        panel->runAction(backIn(scaleTo(0.65f, 0)));
    }
    panelPointer.reset();
    if (!_timerEnabled) _adsReady = false;
}

void NativeAds::setRefreshRate(int rate) {
    // One more than the rate, so a rate of 60 refreshes at tick 61.
    _refreshTime = rate + 1;
}

// Switches the handling of ticks, not the thread: a running ticker goes on and timer() ignores it.
// Disabling also drops the rate, leaving _refreshTime at 1.
void NativeAds::setTimerEnabled(bool enabled, int rate) {
    _timerEnabled = enabled;
    setRefreshRate(enabled ? rate : 0);
}

void NativeAds::resetForTests() {
    // The background work is stopped or waited for before any state is cleared, so it cannot fill
    // anything in again. Ticks and host answers already posted to the main thread are dropped by
    // the new generation.
    if (gTicker) gTicker->stop();
    ads::HostFetch::waitIdle();
    eng::PictureDecoder::waitIdle();
    eng::PictureDecoder::clearForTests();
    gTicker.reset();
    ++gGeneration;
    _downloader.reset();
    _nativeURL.clear();
    _jsonData.clear();
    _parsedIconUrl.clear();
    _parsedImpUrl.clear();
    _parsedUrl.clear();
    _parsedTitle.clear();
    _parsedAdvertiserName.clear();
    _activeURL.clear();
    _location.clear();
    _isIndonesia = false;
    _offlineTitle.clear();
    _offlineText.clear();
    _offlinePackage.clear();
    _offlineIconPath.clear();
    _offlineMode = true;
    _timerEnabled = true;
    _refreshTime = 0;
    _timer = 0;
    _refreshCounter = 2;
    gCheckedIcons.clear();
    _nativeLoaded = false;
    _onProgress = false;
    _adsReady = false;
    _hasRegistered = false;
    _isShowingOnlineAds = false;
    ribbonPointer.reset();
    panelPointer.reset();
    NativeAdPlacement::place = nullptr;
}

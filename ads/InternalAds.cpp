/*
 * Fetches a list of house promotions and their pictures from a server, and builds a side strip and
 * an exit promotion from them. init empties the cache folder, starts the retry ticker and asks for
 * the list; parseAds then fills adsVector and starts one download per picture, and a picture that
 * passes its check enters gCheckedPictures. addSideAds shows icons only once isAdLoaded accepts
 * every one of them. A failed download sets one shared flag, and the next tick answers it by
 * fetching the whole list again. Taps leave through openAd and screen changes through openScene.
 * The state is static and has no lock, so the ticker's thread only posts to the main thread.
 */
#include "ads/InternalAds.h"

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <rapidjson/document.h>

#include "ads/BackgroundTicker.h"
#include "ads/TextLimit.h"
#include "ads/UrlText.h"
#include "app/GlobalVar.h"
#include "app/res/OrvikRes.h"
#include "app/settings/Settings.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"
#include "eng/render/PngHeader.h"
#include "eng/scene/ActionManager.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/ui/LayerColor.h"
#include "eng/ui/LayerGradient.h"

std::vector<AdsStruct> OrvikInternalAds::adsVector;
std::unique_ptr<eng::Downloader> OrvikInternalAds::_downloader[kSlotCount];
// Goes with _downloader index by index: true from takeSlot until that slot's success or error
// handler runs.
bool OrvikInternalAds::_isDownloading[kSlotCount] = {};
// One flag for all slots, whether the list or a picture failed. retryDownload clears it and starts
// again from the list.
bool OrvikInternalAds::_isFailedDownload = false;
std::string OrvikInternalAds::_titleID;
std::string OrvikInternalAds::_titleEN;
std::string OrvikInternalAds::_descriptionID;
std::string OrvikInternalAds::_descriptionEN;
std::string OrvikInternalAds::_jsonData;
std::string OrvikInternalAds::_requestURL;
std::string OrvikInternalAds::_platform;
std::string OrvikInternalAds::_packageName;
bool OrvikInternalAds::shouldShowExitAds = true;
bool OrvikInternalAds::isShowingExitAds = false;
// Must be set before openScene can change the screen; while it is empty, openScene logs a warning
// and returns.
std::function<eng::Ref<eng::Scene>(std::string_view)> OrvikInternalAds::sceneFactory;
std::function<void(std::string_view, std::function<void()>)> OrvikInternalAds::whenAllowed;

namespace {

// Answers come from servers: parsed without recursion, so that deep nesting cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// Relative to the cache folder, as the downloader gets it; downloadAds puts cachePath() in front
// to read the file back.
constexpr const char* kListFile = "internal/ORVAds.json";
constexpr const char* kListId = "ORVAds.json";

// Keeps the retry thread alive. Giving up the last reference stops the ticker and waits for its
// thread.
std::shared_ptr<ads::BackgroundTicker> gRetryTicker;
// Bumped by resetForTests, so that a retry handed over by an old thread is dropped.
unsigned gGeneration = 0;
// Promotions whose picture passed its checks when it arrived in this run. A menu build asks this,
// never the file: the check reads up to a megabyte, too much for every build on the main thread.
std::unordered_set<int> gCheckedPictures;

// The same folder is spelled "internal/" in kListFile and in downloadImage, so a change here has
// to be made there too, or files would be saved in one place and looked for in another.
std::string writableInternal() {
    return eng::Files::cachePath() + "/internal";
}

std::string pictureName(int id) {
    // Id 12 gives unit12_ads.png. The longest int has 11 characters, which makes 24 bytes with the
    // terminator, so 48 cannot overflow.
    char name[48];
    std::snprintf(name, sizeof name, "unit%d_ads.png", id);
    return name;
}

// The format must take an int and then a string, in that order, because both snprintf calls pass
// id and package unchecked. Id 7 and an escaped package abc turn
// "/cross/v1/ads_view/%d/%s/android" into /cross/v1/ads_view/7/abc/android after the base.
std::string reportURL(const char* format, int id) {
    // The package id comes from the host: escaped so it stays one path segment.
    const std::string package = ads::escapePathSegment(OrvikInternalAds::_packageName);
    // The first pass only measures. The buffer gets one byte more for the terminator snprintf
    // writes, and the resize after the second pass cuts that byte off again.
    const int n = std::snprintf(nullptr, 0, format, id, package.c_str());
    std::string path(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(path.data(), path.size(), format, id, package.c_str());
    path.resize(static_cast<size_t>(n));
    return Settings::text("cross_promo_base") + path;
}

// Uses the names as they are at the call. init stores the result in _requestURL, so both names
// must be set before that.
std::string listURL() {
    return Settings::text("cross_promo_base") + "/cross/v1/ads_request/" +
           ads::escapePathSegment(OrvikInternalAds::_packageName) + "/" +
           ads::escapePathSegment(OrvikInternalAds::_platform);
}

// A new downloader into slot s (dropping the old one, which cancels its download), with handlers
// that free the slot.
eng::Downloader& takeSlot(int s, std::function<void()> onSuccess) {
    auto& slot = OrvikInternalAds::_downloader[s];
    slot = std::make_unique<eng::Downloader>();
    slot->onTaskSuccess = [s, onSuccess = std::move(onSuccess)](const eng::DownloadTask&) {
        OrvikInternalAds::_isDownloading[s] = false;
        if (onSuccess) onSuccess();
    };
    slot->onTaskError = [s](const eng::DownloadTask& task, int code, const std::string& message) {
        // The slot is given back on failure too; otherwise getIdleDownloader would pass over it
        // from then on.
        OrvikInternalAds::_isDownloading[s] = false;
        OrvikInternalAds::_isFailedDownload = true;
        // Being offline is an expected state that would come back with each retry, so it is logged
        // at debug level and other failures as warnings.
        eng::log::write(message == eng::kOfflineFailure ? eng::log::Level::Debug : eng::log::Level::Warn,
                        "house ads: %s failed (%d %s)", task.identifier.c_str(), code, message.c_str());
    };
    // Marked busy before the task exists: the caller must start one on the returned downloader,
    // since only its handlers clear the mark.
    OrvikInternalAds::_isDownloading[s] = true;
    return *slot;
}

// The value must be an object, which FindMember requires, so callers test IsObject first. If a
// name is repeated, the first one is found.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A missing or non-string member leaves the optional empty. That differs from an empty text:
// parseAds keeps the old value for the first and overwrites it for the second.
void copyText(const rapidjson::Value& root, const char* name, std::optional<std::string>& into) {
    const auto* v = member(root, name);
    if (v && v->IsString())
        into = ads::clipText({v->GetString(), v->GetStringLength()}, OrvikInternalAds::kMaxTextChars);
}

// Reads only the file, so the downloader's thread may run it.
bool pictureFits(const std::string& path) {
    return eng::checkOutsidePngFile(path, OrvikInternalAds::kMaxPictureBytes,
                                    OrvikInternalAds::kMaxPictureSide, OrvikInternalAds::kMaxPictureSide)
        .has_value();
}

// The same limits as in pictureFits, so the check on arrival and the decoder agree on what is too
// large.
constexpr eng::PictureLimits kPictureLimits{
    OrvikInternalAds::kMaxPictureBytes, OrvikInternalAds::kMaxPictureSide, OrvikInternalAds::kMaxPictureSide};

// A downloaded picture's frame: sized at once, its pixels decoded off the main thread.
eng::Ref<eng::SpriteFrame> downloadedFrame(int id) {
    return eng::PictureDecoder::frame(OrvikInternalAds::getAdImagePath(id), kPictureLimits);
}

// A picture that passed its check counts for the run and is decoded now, off the main thread, for
// the next menu.
void acceptPicture(int id) {
    gCheckedPictures.insert(id);
    // Called for its effect of starting the decoding; the frame it returns is not needed here.
    downloadedFrame(id);
}

eng::Ref<eng::Sprite> fileSprite(const std::string& path) {
    return eng::Sprite::create(path);
}

// The "Ad" badge on a button, its upper-left corner on the button's upper-left corner.
void addCornerBadge(eng::MenuItemSprite* button) {
    auto badge = fileSprite("internal/data/AdColor.png");
    badge->setScale(0.75f);
    const eng::Size b = button->getContentSize();
    const eng::Size s = badge->getContentSize();
    // The offsets count from the button's centre, and 0.375 is half of the 0.75 scale. With a
    // button 200 wide and a badge 80 wide, x is -100 + 30 = -70, so the badge's left edge lies at
    // -100, on the button's edge.
    GlobalVar::addChildNodeToButton(badge.get(), button, false, -b.width / 2 + 0.375f * s.width,
                                    b.height / 2 - 0.375f * s.height);
}

// Grows a button from nothing to `scale` after `wait` seconds.
void popIn(eng::Node* node, float wait, float duration, float scale) {
    // Set at once rather than by the action, so the button stays hidden during the wait.
    node->setScale(0);
    node->runAction(
        eng::act::seq(eng::act::delay(wait), eng::act::backOut(eng::act::scaleTo(duration, scale))));
}

// Swaps a store item's picture between its two pictures, keyed by the tag.
void swapItem(eng::Sprite* item, const char* tag2Picture, const char* tag1Picture) {
    // The tag tells which picture is showing. From 1 the item goes to tag2Picture and tag 2, and
    // the next call brings it back, so items must start with tag 1 or 2.
    const bool toTwo = item->getTag() == 1;
    item->initWithFile(toTwo ? tag2Picture : tag1Picture);
    // Set again after initWithFile, so the item goes on growing and shrinking from its foot
    // whatever anchor the new picture brings.
    item->setAnchorPoint({0.5f, 0});
    item->setTag(toTwo ? 2 : 1);
}

// Where the side strip's icons go: along the top (layout 1, the menu's), along the bottom
// (layout 2), or in a column under the more-games button (any other number).
enum class StripEdge { Top, Bottom, Column };

StripEdge stripEdge(int layout) {
    if (layout == 1) return StripEdge::Top;
    if (layout == 2) return StripEdge::Bottom;
    return StripEdge::Column;
}

// The pieces of one side strip being built, and what its later pieces are placed from.
struct SideStrip {
    StripEdge edge = StripEdge::Top;
    float e = 1;     // 0.7 on a tablet
    float winH = 0;  // the window's height
    // The three nodes are borrowed: the scene tree holds them. addSideAds fills them in before it
    // calls the functions that add buttons.
    eng::Node* more = nullptr;
    eng::LayerGradient* band = nullptr;
    eng::Menu* menu = nullptr;
    // Both are set by addMoreGamesButton, so it has to run before addIconRow, which measures the
    // row from them.
    eng::Vec2 moreGamesAt;  // the more-games button's centre
    eng::Size moreGames;    // and its size, unscaled
};

void addMoreGamesButton(SideStrip& strip, std::function<void()> open) {
    using namespace eng::act;
    const bool bottom = strip.edge == StripEdge::Bottom;
    auto button = OrvikRes::createButton(
        bottom ? "internal/PanelMoreGamesB.png" : "internal/PanelMoreGames.png",
        [open = std::move(open)](eng::MenuItem*) { open(); }, 8, true);
    const float e = strip.e;
    strip.moreGames = button->getContentSize();
    // Half the scaled size in from the corner, so the button touches the left edge and the top or
    // bottom one. A 100 by 120 button at e = 0.7 has its centre at x = 35 and 42 below the top.
    strip.moreGamesAt = {strip.moreGames.width / 2 * e, bottom ? strip.moreGames.height / 2 * e
                                                               : strip.winH - e * strip.moreGames.height / 2};
    button->setPosition(strip.moreGamesAt);
    addCornerBadge(button.get());

    auto spinner = OrvikRes::createSprite("SceneMenu/IconMore1.png");
    GlobalVar::addChildNodeToButton(spinner.get(), button.get(), false, -2, 23);
    eng::Sprite* s = spinner.get();
    // The sprite runs this action itself, so the plain pointer is good for as long as the action
    // is. The frame names are kept as pointers too and must be literals.
    auto show = [s](const char* frame) { return call([s, frame] { OrvikRes::initSprite(s, frame); }); };
    spinner->runAction(
        forever(seq(delay(1), show("SceneMenu/IconMore2.png"), delay(1), show("SceneMenu/IconMore3.png"),
                    delay(1), show("SceneMenu/IconMore1.png"))));
    strip.menu->addItem(button);
    popIn(button.get(), 0.15f, 0.5f, e);
}

// The two store items take turns rising from behind the front panel, wobbling and sinking again,
// each changing its picture while it is hidden.
void cycleStoreItems(eng::Sprite* b, eng::Sprite* a) {
    using namespace eng::act;
    // One round lasts 4.5 seconds: up by 0.5, wobbling from 1.5 to 2.5, down from 3.5 to 4, then
    // hidden for half a second before the swap. The four turns add up to zero, so the starting
    // tilt does not drift over the rounds.
    b->runAction(forever(
        seq(backOut(scaleTo(0.5f, 1)), delay(1), rotateBy(0.25f, -5), rotateBy(0.25f, 5), rotateBy(0.25f, -5),
            rotateBy(0.25f, 5), delay(1), backIn(scaleTo(0.5f, 0)), delay(0.5f), call([b] {
                swapItem(b, "internal/store/menu/ItemBukuA.png", "internal/store/menu/ItemBajuA.png");
            }))));
    // Also 4.5 seconds, which keeps the pair in step: this one is up half a second later, at 1,
    // wobbles at the same time but the other way, and is down at 4.5. A changed duration in one
    // loop needs the same total in the other.
    a->runAction(forever(
        seq(delay(0.5f), backOut(scaleTo(0.5f, 1)), delay(0.5f), rotateBy(0.25f, 5), rotateBy(0.25f, -5),
            rotateBy(0.25f, 5), rotateBy(0.25f, -5), delay(1.5f), backIn(scaleTo(0.5f, 0)), call([a] {
                swapItem(a, "internal/store/menu/ItemBukuB.png", "internal/store/menu/ItemBajuB.png");
            }))));
}

void addStoreButton(SideStrip& strip, eng::Vec2 at, std::function<void()> open) {
    using namespace eng::act;
    auto store = OrvikRes::createButton(
        "internal/store/menu/PanelToko.png", [open = std::move(open)](eng::MenuItem*) { open(); }, 0, true);
    store->setPosition(at);

    auto itemB = fileSprite("internal/store/menu/ItemBajuB.png");
    auto itemA = fileSprite("internal/store/menu/ItemBajuA.png");
    for (auto* item : {itemB.get(), itemA.get()}) {
        // Anchored at the foot, so that scaling from 0 to 1 looks like rising and not like
        // swelling from the middle.
        item->setAnchorPoint({0.5f, 0});
        item->setScale(0);
        item->setTag(1);
    }
    itemB->setRotation(-15);
    itemA->setRotation(15);
    // The items rise from behind the front panel.
    itemB->setPosition(-30, -10);
    itemA->setPosition(30, -10);
    GlobalVar::addChildFromParent(itemB.get(), store.get(), 0.0f, 0.0f);
    GlobalVar::addChildFromParent(itemA.get(), store.get(), 0.0f, 0.0f);

    auto front = fileSprite(OrvikRes::localized("internal/store/menu/PanelTokoDepan.png"));
    GlobalVar::addChildFromParent(front.get(), store.get(), 0.0f, -25.0f);
    // Covers the two items, which hides their feet; the badge gets 2 so that it stays above this
    // panel.
    front->setLocalZOrder(1);
    front->runAction(forever(seq(scaleTo(0.35f, 1.05f), scaleTo(0.35f, 1))));

    auto badge = fileSprite("internal/data/AdColor.png");
    badge->setScale(0.75f);
    // Centred across the button, its upper edge on the button's upper edge: 0.375 is half the
    // badge's scaled height.
    GlobalVar::addChildFromParent(
        badge.get(), store.get(), 0.0f,
        store->getContentSize().height / 2 - 0.375f * badge->getContentSize().height);
    badge->setLocalZOrder(2);

    cycleStoreItems(itemB.get(), itemA.get());
    strip.menu->addItem(store);
    popIn(store.get(), 0.17f, 0.5f, 1);
}

// Along the top or the bottom the band becomes as long as the row, with the "game ad" label and a
// fading edge at its end; a column keeps the band 130 wide.
void fitBandToRow(const SideStrip& strip, eng::Size icon, int count) {
    using namespace eng::act;
    // A column needs neither label nor fading edge, so only the width and the full window height
    // are set.
    if (strip.edge == StripEdge::Column) {
        strip.band->setContentSize({130, strip.winH});
        return;
    }
    const float e = strip.e;
    // Ends at the last icon's right edge. With a more-games button 100 wide, icons 80 wide, e = 1
    // and three icons, the band is (80 + 20) * 3 + 100 = 400, and addIconRow puts the third icon's
    // centre at 360.
    const float bandW = ((icon.width + 20) * static_cast<float>(count) + strip.moreGames.width) * e;
    const float bandH = 130 * e;
    const float bandY = strip.edge == StripEdge::Top ? strip.winH - bandH : 0;
    strip.band->setContentSize({bandW, bandH});
    strip.band->setPosition(0, bandY);

    auto label = fileSprite("internal/data/PanelGameAd.png");
    label->setRotation(-90);
    // Reckoned with four icons whatever count is: in the same example x is 50 + 50 + 400 - 20 =
    // 480, which is 20 short of the end of a four-icon band.
    label->setPosition(strip.moreGamesAt.x + strip.moreGames.width / 2 * e + 4 * (20 + icon.width) * e - 20,
                       bandY + bandH / 2);
    strip.more->addChild(label);

    // Starts where the band stops and runs from the band's end colour to nothing. It fades in with
    // the band's own delay and duration, so the two appear as one piece.
    auto edge = eng::LayerGradient::create({102, 51, 51, 155}, {102, 51, 51, 0}, {40 * e, bandH});
    edge->setPosition(bandW, bandY);
    edge->setOpacity(0);
    edge->runAction(seq(delay(0.15f), fadeTo(0.26f, 255)));
    strip.more->addChild(edge);
}

void addIconRow(const SideStrip& strip, const std::vector<int>& iconIds) {
    const float e = strip.e;
    eng::Size icon;
    for (size_t k = 0; k < iconIds.size(); ++k) {
        const int id = iconIds[k];
        auto button = OrvikRes::createButton(
            "internal/PanelIconAds.png",
            [](eng::MenuItem* item) { OrvikInternalAds::openAd(static_cast<int>(item->getUserValue())); }, 0,
            true);
        icon = button->getContentSize();
        auto picture = OrvikInternalAds::getAdSprite(id);
        GlobalVar::addChildNodeToButton(picture.get(), button.get(), false, 0, 0);
        button->setUserValue(id);
        const float fk = static_cast<float>(k);
        const eng::Vec2 mg = strip.moreGamesAt;
        const eng::Size mgSize = strip.moreGames;
        if (strip.edge == StripEdge::Column) {
            // Each icon lies a scaled gap of 35 below the one before, and the first the same gap
            // below the more-games button.
            button->setPosition(
                mg.x, mg.y - (mgSize.height / 2 + icon.height / 2 + 35) * e - fk * (icon.height + 35) * e);
        } else {
            // The gap of 20 is scaled like the icons. With a more-games button 100 wide and icons
            // 80 wide at e = 1, the centres are 50 + 50 + 40 + 20 = 160, then 260, then 360.
            const float x = mg.x + (mgSize.width / 2 + icon.width / 2 + 20) * e + fk * (icon.width + 20) * e;
            button->setPosition(x, strip.edge == StripEdge::Top ? strip.winH - 65 * e : 65 * e);
        }
        strip.menu->addItem(button);
        // Each icon starts a tenth of a second after its neighbour: the third waits 0.18 + 0.2 =
        // 0.38 seconds.
        popIn(button.get(), 0.18f + 0.1f * fk, 0.5f, e);
    }
    fitBandToRow(strip, icon, static_cast<int>(iconIds.size()));
}

}  // namespace

// The order matters: the names go into the list address, and the old folder must be gone before
// downloadAds writes the new list into it.
void OrvikInternalAds::init() {
    _packageName = GlobalVar::jniGetPackageName();
    _platform = "android";
    _requestURL = listURL();

    // Last run's downloads are thrown away.
    gCheckedPictures.clear();
    // symlink_status does not follow links, so only a real directory at this path is removed. With
    // the error code a missing path is no exception, just not a directory.
    const std::string dir = writableInternal();
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(dir, ec)))
        eng::Files::removeDirectory(dir);

    // Copied into the tick, and compared only once the post runs on the main thread, where
    // gGeneration is changed.
    const unsigned generation = gGeneration;
    downloadFailScheduler(
        [generation] {
            // The ticker calls this on its own thread, so nothing but the post happens there. The
            // first call comes at once and normally finds no failure to retry.
            eng::main_thread::post([generation] {
                if (generation == gGeneration) retryDownload();
            });
        },
        25000);
    downloadAds();
}

// The lowest free slot wins. When all are busy the answer is 0, and takeSlot then drops what slot
// 0 was fetching.
int OrvikInternalAds::getIdleDownloader() {
    for (int i = 0; i < kSlotCount; ++i)
        if (!_isDownloading[i]) return i;
    return 0;
}

void OrvikInternalAds::downloadAds() {
    const int s = getIdleDownloader();
    auto& d = takeSlot(s, [] {
        auto text = eng::Files::readText(eng::Files::cachePath() + "/" + kListFile);
        // An unreadable file becomes an empty text, which rapidjson reports as a parse error, so
        // parseAds keeps the list it had.
        _jsonData = text.value_or(std::string());
        parseAds();
    });
    d.createDownloadFileTask(_requestURL, kListFile, kListId, kMaxListBytes);
}

void OrvikInternalAds::retryDownload() {
    if (!_isFailedDownload) return;
    // Cleared before the new attempt, so that a failure of that attempt sets it again for the next
    // tick.
    _isFailedDownload = false;
    downloadAds();
}

void OrvikInternalAds::downloadImage(int id, const std::string& url) {
    const int s = getIdleDownloader();
    const std::string name = pictureName(id);
    // Until a new one passes, the picture checked before (if any) stays on disk and counts. A
    // picture larger than the strip can use is never decoded: it is as good as missing.
    auto& d = takeSlot(s, [id] { acceptPicture(id); });
    // Runs on the file before the download counts as a success; an empty string means accepted. A
    // refusal goes the way of any failed download and so brings a retry.
    d.check = [](const eng::DownloadTask&, const std::string& file) {
        return pictureFits(file) ? std::string() : std::string("not a picture the strip can show");
    };
    d.createDownloadFileTask(url, "internal/" + name, name, kMaxPictureBytes);
}

// Checks a picture already in its place. A refused one is taken out of the run's set, the decoder
// and the disk together, so that no later menu finds a trace of it, and the failure flag asks for
// a new fetch.
void OrvikInternalAds::pictureArrived(int id) {
    const std::string path = getAdImagePath(id);
    if (pictureFits(path)) {
        acceptPicture(id);
        return;
    }
    ENG_LOGW("house ads: picture %s refused", path.c_str());
    gCheckedPictures.erase(id);
    eng::PictureDecoder::forget(path);
    eng::Files::removeFile(path);
    _isFailedDownload = true;
}

// Touches no static state: a text that is not a JSON object gives nullopt, while an object without
// an "ads" array still gives its texts and an empty list. ads and hasImage grow together, so one
// index fits both.
std::optional<AdsList> OrvikInternalAds::readList(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    AdsList out;
    copyText(doc, "title_id", out.titleID);
    copyText(doc, "title_en", out.titleEN);
    copyText(doc, "desc_id", out.descriptionID);
    copyText(doc, "desc_en", out.descriptionEN);

    const auto* list = member(doc, "ads");
    if (!list || !list->IsArray()) return out;
    // Junk is said in one line, however much of it a list holds.
    size_t notObjects = 0;
    for (const auto& element : list->GetArray()) {
        // Tested before an entry is read, so a list of exactly the limit gives no warning.
        // Elements that are not objects do not count towards the limit.
        if (out.ads.size() == kMaxListEntries) {
            ENG_LOGW("house ads: entries past the first %zu ignored", kMaxListEntries);
            break;
        }
        if (!element.IsObject()) {
            ++notObjects;
            continue;
        }
        AdsStruct ad;
        // A member that is missing or has the wrong type leaves the field at its default; the
        // entry itself is kept.
        if (const auto* v = member(element, "id_unit"); v && v->IsInt()) ad.id = v->GetInt();
        if (const auto* v = member(element, "name_unit"); v && v->IsString()) {
            ad.name = ads::clipText({v->GetString(), v->GetStringLength()}, kMaxTextChars);
            // Names that begin with "exit" mark promotions the side strip leaves out: exit_big
            // gets kind 1, while exi or my_exit keeps the default.
            if (ad.name.compare(0, 4, "exit") == 0) ad.kind = 1;
        }
        if (const auto* v = member(element, "clickable"); v && v->IsInt()) ad.clickable = v->GetInt() != 0;
        const auto* image = member(element, "url_image");
        const bool hasImage = image && image->IsString();
        if (hasImage) ad.urlImage.assign(image->GetString(), image->GetStringLength());
        out.ads.push_back(std::move(ad));
        out.hasImage.push_back(hasImage);
    }
    if (notObjects > 0) ENG_LOGW("house ads: %zu list entries are not objects and were left out", notObjects);
    return out;
}

// Nothing is changed until the text has parsed, so a broken answer leaves the previous promotions
// in use.
void OrvikInternalAds::parseAds() {
    auto list = readList(_jsonData);
    if (!list) {
        ENG_LOGW("house ads: the list does not parse");
        return;
    }
    // A list fetched again (after a failed download) replaces the one before.
    adsVector.clear();
    // Only texts the new list holds are replaced; the others keep their earlier value.
    for (const auto& [from, into] :
         {std::pair{&list->titleID, &_titleID}, std::pair{&list->titleEN, &_titleEN},
          std::pair{&list->descriptionID, &_descriptionID}, std::pair{&list->descriptionEN, &_descriptionEN}})
        if (from->has_value()) *into = **from;
    for (size_t i = 0; i < list->ads.size(); ++i) {
        // The download is started first because the next line moves the entry, and its address
        // with it, into adsVector.
        if (list->hasImage[i]) downloadImage(list->ads[i].id, list->ads[i].urlImage);
        adsVector.push_back(std::move(list->ads[i]));
    }
}

void OrvikInternalAds::downloadFailScheduler(std::function<void()> fn, unsigned intervalMs) {
    // Divided as a double, so 25000 gives 25 seconds and 1500 would give 1.5. Assigning the new
    // ticker releases the one before.
    gRetryTicker = ads::BackgroundTicker::start(std::move(fn), intervalMs / 1000.0);
}

// The last match wins, and an unknown id gives 0. With ids 4, 7, 4 the answer for 4 is 2, for 7 it
// is 1 and for 9 it is 0. Callers must rule out an empty list, where 0 is no valid index.
int OrvikInternalAds::getAdIdxByID(int id) {
    int found = 0;
    for (size_t i = 0; i < adsVector.size(); ++i)
        if (adsVector[i].id == id) found = static_cast<int>(i);
    return found;
}

bool OrvikInternalAds::isAdClickable(int id) {
    if (adsVector.empty()) return false;
    return adsVector[static_cast<size_t>(getAdIdxByID(id))].clickable;
}

std::string OrvikInternalAds::getAdClickURL(int id) {
    return reportURL("/cross/v1/ads_click/%d/%s/android", id);
}

std::string OrvikInternalAds::getAdViewURL(int id) {
    return reportURL("/cross/v1/ads_view/%d/%s/android", id);
}

std::string OrvikInternalAds::getAdImagePath(int id) {
    return writableInternal() + "/" + pictureName(id);
}

eng::Ref<eng::Sprite> OrvikInternalAds::getAdSprite(int id) {
    return eng::Sprite::createWithSpriteFrame(downloadedFrame(id));
}

// Not a plain question: each call that finds the picture also sends a view report. Call it once
// per promotion each time a strip is built.
bool OrvikInternalAds::isAdLoaded(int id) {
    if (!gCheckedPictures.count(id)) return false;
    registerImpression(id);
    return true;
}

void OrvikInternalAds::registerImpression(int id) {
    eng::HttpClient::get(getAdViewURL(id));
}

// The address opened is the click report's, built from the id, not one taken from the list. It
// must be an http address, since openUrl hands it to the platform.
void OrvikInternalAds::openAd(int id) {
    if (!isAdClickable(id)) return;
    const std::string url = getAdClickURL(id);
    if (!eng::HttpClient::isHttpUrl(url)) {
        ENG_LOGW("house ads: refused to open %s", url.c_str());
        return;
    }
    eng::Platform::openUrl(url);
}

// init overwrites this with the host's package name. A name set after init reaches the report
// addresses, but not the list address already stored.
void OrvikInternalAds::setPackageName(const std::string& name) {
    _packageName = name;
}

void OrvikInternalAds::setPlatformName(const std::string& name) {
    _platform = name;
}

// whenAllowed may keep the function and call it later, so screenName has to be a literal or live
// as long, and layer must still exist when it runs.
void OrvikInternalAds::openScene(const char* screenName, float fade, eng::Node* layer, bool stopMusic) {
    if (!sceneFactory) {
        ENG_LOGW("house ads: no way to open %s", screenName);
        return;
    }
    // Asked before anything stops: a refusal leaves the screen beneath running as it was.
    auto go = [screenName, fade, layer, stopMusic] {
        // The leaving screen's sounds stop before the next one is built, which starts its own.
        auto& audio = eng::AudioEngine::instance();
        audio.stopAllEffects();
        if (stopMusic) audio.stopBackgroundMusic();
        GlobalVar::layerCleanup(layer);
        if (auto next = sceneFactory(screenName)) eng::Director::instance().replaceScene(next, fade);
    };
    if (whenAllowed)
        whenAllowed(screenName, std::move(go));
    else
        go();
}

void OrvikInternalAds::addSideAds(eng::Node* layer, eng::Vec2 position, int zOrder, int layout) {
    using namespace eng::act;
    // The icon ads themselves, in list order, one icon per promotion: an id the list repeats is
    // one ad (its picture and its view report are the id's), so it shows and reports once. All
    // are tested so each one on disk reports a view.
    std::vector<int> iconIds;
    // True only if the list has entries and every icon promotion's picture is there. With one
    // missing, the band stays invisible and no icons are added, but the two buttons still appear.
    bool ready = !adsVector.empty();
    for (const auto& ad : adsVector) {
        // Exit promotions are skipped here, so they neither get an icon nor hold the strip back.
        if (ad.kind != 0 || std::find(iconIds.begin(), iconIds.end(), ad.id) != iconIds.end()) continue;
        iconIds.push_back(ad.id);
        if (!isAdLoaded(ad.id)) ready = false;
    }

    SideStrip strip;
    strip.edge = stripEdge(layout);
    strip.e = GlobalVar::jniIsTablet() ? 0.7f : 1.0f;
    strip.winH = GlobalVar::winSize.height;

    auto more = eng::Layer::create();
    more->setName("LAYER_MORE");
    // Cancels the parent's own horizontal offset, so the strip can be laid out in window
    // coordinates.
    more->setPosition(-layer->getPositionX(), 0);
    layer->addChild(more, zOrder);
    strip.more = more.get();

    auto band = eng::LayerGradient::create({0, 0, 0, 255}, {102, 51, 51, 255}, {130, strip.winH});
    band->setOpacity(0);
    band->runAction(seq(delay(0.15f), fadeTo(0.26f, ready ? 155 : 0)));
    more->addChild(band);
    strip.band = band.get();

    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    more->addChild(menu);
    strip.menu = menu.get();

    // Added before the icon row, which takes its starting point and sizes from this button.
    addMoreGamesButton(strip, [layer] { openScene("SceneMore", 0.25f, layer, false); });
    addStoreButton(strip, {position.x - layer->getPositionX(), position.y},
                   [layer] { openScene("SceneTokoOrvik", 0.25f, layer, false); });
    if (ready) addIconRow(strip, iconIds);
}

void OrvikInternalAds::setSideAdsVisible(eng::Node* layer, bool visible) {
    if (auto* more = layer->getChildByName("LAYER_MORE")) more->setVisible(visible);
}

// The names and the tag given here are what hideExitAds looks for: LAYER_EXIT, MENU, CLOSE, and
// tag 5 for the shade. Change them in both places.
void OrvikInternalAds::showExitAds(eng::Node* layer, std::function<void(eng::MenuItem*)> closeHandler,
                                   const char* panelImage, const char* closeImage) {
    using namespace eng::act;
    shouldShowExitAds = false;
    isShowingExitAds = true;
    const float winW = GlobalVar::winSize.width;
    const float winH = GlobalVar::winSize.height;

    auto exitLayer = eng::Layer::create();
    exitLayer->setName("LAYER_EXIT");
    exitLayer->setPosition(-layer->getPositionX(), 0);
    layer->addChild(exitLayer, 99);

    auto shade = eng::LayerColor::create({0, 0, 0, 255}, winW, winH);
    shade->setOpacity(0);
    shade->setTag(5);
    shade->runAction(fadeTo(0.35f, 125));
    exitLayer->addChild(shade);

    auto panel = OrvikRes::createSprite(panelImage);
    const eng::Size ps = panel->getContentSize();
    // A missing frame has no size: leave it unscaled rather than divide by zero.
    if (ps.width > 0 && ps.height > 0) panel->setScale(723 / ps.width, 547 / ps.height);
    // Starts above its resting place and drops by 768, from 1152 to 384.
    panel->setPosition(winW / 2, 1152);
    panel->runAction(seq(delay(0.15f), sineOut(moveBy(0.25f, {0, -768}))));
    exitLayer->addChild(panel);
    const float shownW = ps.width > 0 ? 723.0f : 0.0f;
    const float shownH = ps.height > 0 ? 547.0f : 0.0f;

    auto menu = eng::Menu::create();
    menu->setName("MENU");
    menu->setPosition(0, 0);
    exitLayer->addChild(menu, 1);

    const int id = Words::exitAd(GlobalVar::language);
    auto promo = OrvikRes::createButton(
        downloadedFrame(id), [id](eng::MenuItem*) { openAd(id); }, 0);
    promo->setPosition(winW / 2, 424);
    menu->addItem(promo);
    popIn(promo.get(), 0.25f, 0.25f, 0.8f);

    auto close = OrvikRes::createButton(closeImage, std::move(closeHandler), 0, false);
    close->setName("CLOSE");
    // Measured from the panel's shown size. In a 1024 by 768 window that is 512 + 361.5 - 25 =
    // 848.5 across and 384 + 273.5 - 105 = 552.5 up; without a panel picture both halves are 0.
    close->setPosition(winW / 2 + shownW / 2 - 25, winH / 2 + shownH / 2 - 105);
    menu->addItem(close);

    eng::Node* owner = layer;
    auto leave = OrvikRes::createButton(
        "internal/ButtonExit.png", [owner](eng::MenuItem*) { openScene("SceneBye", 0.2f, owner, true); }, 0,
        true);
    leave->setPosition(winW / 2 - 120, 232);
    menu->addItem(leave);

    auto install = OrvikRes::createButton(
        "internal/ButtonInstall.png", [id](eng::MenuItem*) { openAd(id); }, 0, true);
    install->setPosition(winW / 2 + 120, 232);
    addCornerBadge(install.get());
    menu->addItem(install);

    for (auto* button : {close.get(), leave.get(), install.get()}) popIn(button, 0.25f, 0.25f, 1);
}

void OrvikInternalAds::hideExitAds(eng::Node* layer) {
    using namespace eng::act;
    eng::Node* exitLayer = layer->getChildByName("LAYER_EXIT");
    if (!exitLayer) return;
    // The close handler may take the layer out of its parent; this reference keeps it alive for
    // the lines after it.
    const eng::Ref<eng::Node> keep = exitLayer->ref();
    isShowingExitAds = false;
    // Renamed before the close handler runs again, so a handler that hides the promotion itself
    // finds nothing left to hide.
    exitLayer->setName("LAYER_USED");
    if (auto* menu = exitLayer->getChildByName("MENU"))
        if (auto* close = dynamic_cast<eng::MenuItem*>(menu->getChildByName("CLOSE"))) close->activate();
    for (const auto& child : exitLayer->getChildren()) {
        // The shade fades where it is; the panel and the menu, with all its buttons, slide up
        // together.
        if (child->getTag() == 5) {
            child->runAction(fadeOut(0.35f));
        } else {
            child->runAction(moveBy(0.35f, {0, 768}));
        }
    }
    // Waits as long as the children's actions take, so the layer goes when they have finished.
    exitLayer->runAction(seq(delay(0.35f), removeSelf()));
}

// The ticker is stopped first, and stop waits for its thread, so no new retry is posted. One
// already posted is dropped because gGeneration has moved on.
void OrvikInternalAds::resetForTests() {
    if (gRetryTicker) gRetryTicker->stop();
    gRetryTicker.reset();
    // Waits for pictures still being decoded before the decoder is cleared, so that none turns up
    // afterwards.
    eng::PictureDecoder::waitIdle();
    eng::PictureDecoder::clearForTests();
    gCheckedPictures.clear();
    ++gGeneration;
    adsVector.clear();
    for (int i = 0; i < kSlotCount; ++i) {
        _downloader[i].reset();
        _isDownloading[i] = false;
    }
    _isFailedDownload = false;
    _titleID.clear();
    _titleEN.clear();
    _descriptionID.clear();
    _descriptionEN.clear();
    _jsonData.clear();
    _requestURL.clear();
    _platform.clear();
    _packageName.clear();
    shouldShowExitAds = true;
    isShowingExitAds = false;
    sceneFactory = nullptr;
    whenAllowed = nullptr;
}

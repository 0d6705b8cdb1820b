#pragma once
// House ads: the maker's own promotions. At launch the list is downloaded from the
// cross-promotion server into "internal/ORVAds.json" under the writable directory, then one
// picture per promotion into "internal/unit<id>_ads.png". The main menu shows them as a strip of
// icon ads beside a more-games and a store panel, and as a full-screen exit promotion. Views and
// clicks are reported to the server.
//
// Everything runs on the main thread. The retry thread only hands each run of retryDownload over
// to the main thread (eng::main_thread::post), so the flags, the download slots and
// adsVector are never touched from two threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"
#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/net/Downloader.h"
#include "eng/sprite/Sprite.h"

// One promotion of the list.
struct AdsStruct {
    int32_t id = 0;        // "id_unit"
    int32_t kind = 0;      // 0 icon ad (side strip), 1 exit ad
    std::string name;      // "name_unit" as received
    std::string urlImage;  // "url_image"
    bool clickable = true;
};

// What a list file holds, as read (texts clipped, entries capped); nothing is downloaded yet.
struct AdsList {
    std::optional<std::string> titleID, titleEN, descriptionID, descriptionEN;  // when present
    std::vector<AdsStruct> ads;
    std::vector<bool> hasImage;  // per entry: "url_image" was given
};

class OrvikInternalAds {
public:
    static constexpr int kSlotCount = 10;
    // Limits on what the cross-promotion server may send.
    static constexpr size_t kMaxListBytes = 256 * 1024;  // "ORVAds.json", after decompression
    static constexpr size_t kMaxListEntries = 32;        // further entries of "ads" are ignored
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr uint32_t kMaxPictureSide = 1024;  // from the PNG header, before decoding
    // Titles, descriptions and names from the list, in characters (cut with an ellipsis).
    static constexpr size_t kMaxTextChars = 200;
    // The promotions in list order; a list fetched again replaces them.
    static std::vector<AdsStruct> adsVector;
    // Download slots: a new downloader per download replaces the slot's previous one.
    static std::unique_ptr<eng::Downloader> _downloader[kSlotCount];
    static bool _isDownloading[kSlotCount];
    // A download failed since the last retry.
    static bool _isFailedDownload;
    static std::string _titleID, _titleEN, _descriptionID, _descriptionEN;
    static std::string _jsonData;
    static std::string _requestURL;
    static std::string _platform;
    static std::string _packageName;
    // The next exit request may show the exit promotion (the menu alternates it).
    static bool shouldShowExitAds;
    static bool isShowingExitAds;

    // Screens the strip and the exit promotion lead to ("SceneMore", "SceneTokoOrvik",
    // "SceneBye"), set by the program; a missing or failing factory leaves the tap logged only.
    static std::function<eng::Ref<eng::Scene>(std::string_view screenName)> sceneFactory;
    // Whether a screen may be opened now, set by the program (kiosk mode asks an adult first):
    // calls `open` when it may, else leaves the screen beneath as it was. Unset: `open` at once.
    static std::function<void(std::string_view screenName, std::function<void()> open)> whenAllowed;

    // Once at launch: clears the old downloads, starts the retry thread and the list download.
    static void init();

    // The first slot not busy; 0 when all are.
    static int getIdleDownloader();
    static void downloadAds();
    // Downloads the list again if a download failed since the last run.
    static void retryDownload();
    static void downloadImage(int id, const std::string& url);
    // A picture put in place other than by downloadImage (whose downloads are checked on the
    // network thread before they take their place): its bytes and header are checked once, here;
    // one that passes is decoded for the next menu, one that fails is removed and the list is asked
    // for again at the next retry.
    static void pictureArrived(int id);
    static void parseAds();
    // Reads a list file's text; nullopt when it is not a JSON object.
    static std::optional<AdsList> readList(std::string_view text);
    // Runs fn on a new background thread at once and then every interval, forever.
    static void downloadFailScheduler(std::function<void()> fn, unsigned intervalMs);

    // Index of the last entry with that id; 0 when none has it.
    static int getAdIdxByID(int id);
    static bool isAdClickable(int id);
    static std::string getAdClickURL(int id);
    static std::string getAdViewURL(int id);
    static std::string getAdImagePath(int id);
    static eng::Ref<eng::Sprite> getAdSprite(int id);
    // The picture passed its checks when it arrived (no file is read); then a view is reported too.
    static bool isAdLoaded(int id);
    static void registerImpression(int id);
    // Opens the click address outside the game when the promotion is clickable.
    static void openAd(int id);

    static const std::string& getAdTitleID() { return _titleID; }
    static const std::string& getAdTitleEN() { return _titleEN; }
    static const std::string& getAdDescriptionID() { return _descriptionID; }
    static const std::string& getAdDescriptionEN() { return _descriptionEN; }
    static void setPackageName(const std::string& name);
    static void setPlatformName(const std::string& name);

    // The strip of icon ads with the more-games and store panels, as a child "LAYER_MORE" of the
    // layer. Layout 1 along the top (the menu's), 2 along the bottom, others stacked downwards.
    static void addSideAds(eng::Node* layer, eng::Vec2 position, int zOrder, int layout);
    static void setSideAdsVisible(eng::Node* layer, bool visible);
    // The exit promotion as a child "LAYER_EXIT" of the layer. The panel and the close button are
    // frames of the sprite cache.
    static void showExitAds(eng::Node* layer, std::function<void(eng::MenuItem*)> closeHandler,
                            const char* panelImage, const char* closeImage);
    static void hideExitAds(eng::Node* layer);

    // Stops the retry thread and forgets everything (tests).
    static void resetForTests();

private:
    static void openScene(const char* screenName, float fade, eng::Node* layer, bool stopMusic);
};

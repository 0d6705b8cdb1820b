// House ads: the list and its pictures from a loopback server, the retry schedule, the download
// slots, and the side strip and exit promotion built from what arrived.

#include <algorithm>
#include <atomic>
#include <memory>

#include "AdsFixture.h"
#include "eng/action/Actions.h"
#include "eng/core/MainThread.h"
#include "eng/menu/Menu.h"
#include "eng/ui/LayerGradient.h"

namespace {

// For this package the path is /cross/v1/ads_request/com.example.kids/android. The other two
// addresses have the same tail, with the promotion's id before it.
const std::string kListPath = std::string("/cross/v1/ads_request/") + AdsFixture::kPackage + "/android";

std::string viewPath(int id) {
    return "/cross/v1/ads_view/" + std::to_string(id) + "/" + AdsFixture::kPackage + "/android";
}
// The path alone; a test that wants the full address puts it through server.url.
std::string clickUrlOf(int id) {
    return "/cross/v1/ads_click/" + std::to_string(id) + "/" + AdsFixture::kPackage + "/android";
}

// Also true before a download has begun, so most waits pair it with a sign that the work took
// place, such as a request count or the number of ads.
bool allSlotsIdle() {
    for (bool busy : OrvikInternalAds::_isDownloading)
        if (busy) return false;
    return true;
}

// Walks each menu below the node in child order. On a strip the tests rely on that order: index 0
// is the more-games panel, 1 the store, and the icons follow from 2 in list order.
std::vector<eng::MenuItem*> menuItems(eng::Node* more) {
    std::vector<eng::MenuItem*> items;
    for (const auto& child : more->getChildren())
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
            for (const auto& item : menu->getChildren())
                items.push_back(dynamic_cast<eng::MenuItem*>(item.get()));
    return items;
}

}  // namespace

class InternalAdsTest : public AdsFixture {
protected:
    // Takes the entries already joined by commas and wraps them with fixed titles, which tests
    // look for later to see whether a list was taken.
    std::string list(const std::string& ads) {
        return R"({"title_id": "Aplikasi lain", "title_en": "More apps", "desc_id": "d-id", "desc_en": "d-en",
                   "ads": [)" +
               ads + "]}";
    }
    // The picture path becomes a full address on the loopback server. What is passed as extra goes
    // in before the closing brace, so it has to start with its own comma, as in R"(, "clickable":
    // 0)".
    std::string entry(int id, const char* name, const std::string& picturePath, const char* extra = "") {
        return "{\"id_unit\": " + std::to_string(id) + ", \"name_unit\": \"" + name +
               "\", \"url_image\": \"" + server.url(picturePath) + "\"" + extra + "}";
    }
    // A promotion known without a list, its picture arrived as a download brings it (empty bytes:
    // refused, not loaded).
    void knownAd(int id, int kind, bool clickable = true, bool pictureOnDisk = true) {
        // Takes the same last step as a real download: the entry joins the list, the file is
        // written, and pictureArrived checks it. The file has to be there before that call. With
        // pictureOnDisk false an empty file is written, which the check refuses, so the ad is
        // known but not loaded.
        AdsStruct ad;
        ad.id = id;
        ad.kind = kind;
        ad.clickable = clickable;
        OrvikInternalAds::adsVector.push_back(ad);
        writeData("internal/unit" + std::to_string(id) + "_ads.png", pictureOnDisk ? pngBytes(64, 64) : "");
        OrvikInternalAds::pictureArrived(id);
    }
    // Sets the two values the report addresses end in, without init, which would also empty the
    // picture folder and ask for the list.
    void startedService() {
        OrvikInternalAds::_packageName = kPackage;
        OrvikInternalAds::_platform = "android";
    }
    // A parent for strips and promotions, new for each test. The reference keeps it alive until
    // the fixture goes, so raw node pointers taken from its children hold while they stay
    // attached.
    eng::Ref<eng::Layer> layer = eng::Layer::create();
};

TEST_F(InternalAdsTest, InitDownloadsTheListAndEveryPictureIntoAFreshFolder) {
    // A leftover from an earlier run, to show that init clears the folder before anything new
    // arrives.
    writeData("internal/unit99_ads.png", "from the last run");
    server.route(kListPath,
                 support::HttpResponse::ok(list(entry(1, "icon_games", "/p/1.png") + "," +
                                                entry(5, "exit_id", "/p/5.png", R"(, "clickable": 0)") + "," +
                                                entry(2, "ic", "/p/2.png"))));
    // The ids are deliberately out of order, so the checks by index below show that the ads keep
    // the list's order and are not sorted by id.
    for (int id : {1, 5, 2})
        server.route("/p/" + std::to_string(id) + ".png", support::HttpResponse::ok(pngBytes(64, 64)));

    OrvikInternalAds::init();
    EXPECT_FALSE(dataExists("internal/unit99_ads.png"));
    // Both conditions are needed: the ads are known once the list is read, while their pictures
    // are still on the way in other slots.
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::adsVector.size() == 3 && allSlotsIdle(); }));

    EXPECT_EQ(OrvikInternalAds::_requestURL, server.url(kListPath));
    EXPECT_EQ(OrvikInternalAds::getAdTitleEN(), "More apps");
    EXPECT_EQ(OrvikInternalAds::getAdDescriptionID(), "d-id");
    const auto& ads = OrvikInternalAds::adsVector;
    // The kind comes from the name: "exit_id" gives 1, "icon_games" gives 0, and "ic" is too short
    // to be compared and falls back to 0.
    EXPECT_EQ(ads[0].kind, 0);
    EXPECT_EQ(ads[1].kind, 1);
    EXPECT_EQ(ads[2].kind, 0) << "a name shorter than four characters is an icon ad";
    EXPECT_TRUE(ads[0].clickable);
    EXPECT_FALSE(ads[1].clickable);
    EXPECT_FALSE(OrvikInternalAds::_isFailedDownload);
    for (int id : {1, 5, 2}) EXPECT_TRUE(dataExists("internal/unit" + std::to_string(id) + "_ads.png")) << id;
    EXPECT_EQ(OrvikInternalAds::getAdImagePath(5), (root / "data/internal/unit5_ads.png").string());
}

TEST_F(InternalAdsTest, ParsingTakesEachMemberOnlyWhenItHasItsType) {
    struct Case {
        const char* json;
        size_t entries;
        int id, kind;
        bool clickable;
    };
    // A member of the wrong type is passed over and the default stays. In the fourth row the
    // string "7" leaves the id at 0 and the string "0" leaves clickable true, where the number 0
    // in the row above makes it false. Any other number, such as 3, counts as true. An entry that
    // is no object is skipped and the one after it is still read.
    const Case cases[] = {
        {R"({"ads": [{"id_unit": 7, "name_unit": "exit_en"}]})", 1, 7, 1, true},
        {R"({"ads": [{"id_unit": 7, "name_unit": "icon_x", "clickable": 3}]})", 1, 7, 0, true},
        {R"({"ads": [{"id_unit": 7, "name_unit": "promo", "clickable": 0}]})", 1, 7, 0, false},
        {R"({"ads": [{"id_unit": "7", "name_unit": 12, "clickable": "0"}]})", 1, 0, 0, true},
        {R"({"ads": [{"name_unit": "exi"}]})", 1, 0, 0, true},
        {R"({"ads": [3, {"id_unit": 8}]})", 1, 8, 0, true},
        {R"({"title_id": "t"})", 0, 0, 0, true},
        {R"({"ads": {"id_unit": 1}})", 0, 0, 0, true},
        {R"([{"id_unit": 1}])", 0, 0, 0, true},
        {"not json at all", 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        // Emptied before each case, so an expected count of 0 cannot be met or missed through what
        // the last case left.
        OrvikInternalAds::adsVector.clear();
        OrvikInternalAds::_jsonData = c.json;
        OrvikInternalAds::parseAds();
        ASSERT_EQ(OrvikInternalAds::adsVector.size(), c.entries) << c.json;
        // With no entry expected there is none to look at, and back() on an empty vector is
        // undefined.
        if (c.entries == 0) continue;
        const auto& ad = OrvikInternalAds::adsVector.back();
        EXPECT_EQ(ad.id, c.id) << c.json;
        EXPECT_EQ(ad.kind, c.kind) << c.json;
        EXPECT_EQ(ad.clickable, c.clickable) << c.json;
    }
    EXPECT_TRUE(allSlotsIdle()) << "no picture address, no download";
}

TEST_F(InternalAdsTest, AFailedListIsFetchedAgainEveryTwentyFiveSecondsUntilItArrives) {
    // Atomic because the test writes it while the route's handler, which may run on a thread of
    // the server, reads it.
    std::atomic<bool> serverUp{false};
    server.route(kListPath, [&](const support::HttpRequest&) {
        return serverUp ? support::HttpResponse::ok(list(R"({"id_unit": 3, "name_unit": "icon"})"))
                        : support::HttpResponse::withStatus(404);
    });
    OrvikInternalAds::init();
    // The flag is what the retry looks at, so the clock may only be moved once it is set;
    // advancing earlier would not bring the second request.
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::_isFailedDownload; }));
    EXPECT_EQ(server.requestCount(kListPath), 1u);

    // One second short of the interval. pumpFor then gives a request sent too early real time to
    // show up in the count.
    eng::Clock::advance(24);
    pumpFor(0.2);
    EXPECT_EQ(server.requestCount(kListPath), 1u) << "the retry waits 25 s";

    // 24 + 1 reaches the 25 s exactly, and the retry is due at that point, not after it.
    eng::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount(kListPath) == 2 && allSlotsIdle(); }));
    EXPECT_TRUE(OrvikInternalAds::_isFailedDownload) << "still failing";

    // The server has to be well before the clock moves, as the advance is what lets the next
    // request go out.
    serverUp = true;
    eng::Clock::advance(25);
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::adsVector.size() == 1; }));
    EXPECT_FALSE(OrvikInternalAds::_isFailedDownload);

    // Another full interval with nothing failed. The count stays at 3: the first request, the
    // retry that failed and the one that succeeded. The entry has no picture address, so no
    // picture could fail and start it again.
    eng::Clock::advance(25);
    pumpFor(0.2);
    EXPECT_EQ(server.requestCount(kListPath), 3u) << "nothing failed: no new list";
}

TEST_F(InternalAdsTest, ADroppedPictureLeavesNoFileAndBringsTheWholeListAgain) {
    server.route(kListPath, support::HttpResponse::ok(list(entry(4, "icon_a", "/p/4.png"))));
    support::HttpResponse dropped = support::HttpResponse::ok(pngBytes(64, 64));
    // The body is cut off on the way, so the download fails although the status was good.
    dropped.mode = support::HttpResponse::Mode::DropMidBody;
    server.route("/p/4.png", dropped);

    OrvikInternalAds::init();
    // Waits for the idle slots as well, since the list and its picture take a slot each and the
    // checks below are about the picture.
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::_isFailedDownload && allSlotsIdle(); }));
    EXPECT_FALSE(dataExists("internal/unit4_ads.png"));
    EXPECT_FALSE(OrvikInternalAds::isAdLoaded(4));

    eng::Clock::advance(25);
    // The retry asks for the list, and the list brings the picture again. The route is unchanged,
    // so the second picture is cut off too and only the counts move.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/p/4.png") == 2 && allSlotsIdle(); }));
    EXPECT_EQ(OrvikInternalAds::adsVector.size(), 1u) << "the list fetched again replaces the first";
    // The index is 0 for the one entry and also 0 for an id that is not in the list. Callers
    // cannot tell an unknown id from the first ad by this result.
    EXPECT_EQ(OrvikInternalAds::getAdIdxByID(4), 0);
    EXPECT_EQ(OrvikInternalAds::getAdIdxByID(42), 0);
}

TEST_F(InternalAdsTest, AListThatNeverAnswersKeepsItsSlotAndIsNotRetried) {
    support::HttpResponse silent;
    silent.mode = support::HttpResponse::Mode::NeverAnswer;
    server.route(kListPath, silent);
    OrvikInternalAds::init();
    // Makes sure the request is out before the clock moves; otherwise a count of 1 could be a late
    // retry and not the first request.
    ASSERT_TRUE(server.waitForRequests(1, 5));
    // Two whole retry intervals. A request still open has not failed, so the flag stays down and
    // no retry is due.
    eng::Clock::advance(50);
    pumpFor(0.2);
    // The waiting list holds slot 0 for good, so the next download is given slot 1.
    EXPECT_TRUE(OrvikInternalAds::_isDownloading[0]);
    EXPECT_EQ(server.requestCount(kListPath), 1u);
    EXPECT_EQ(OrvikInternalAds::getIdleDownloader(), 1);
}

TEST_F(InternalAdsTest, WithTenBusySlotsANewDownloadTakesSlotZeroAndReplacesItsDownloader) {
    startedService();
    support::HttpResponse silent;
    silent.mode = support::HttpResponse::Mode::NeverAnswer;
    server.route("/slow.png", silent);
    server.route("/fast.png", support::HttpResponse::ok(pngBytes(8, 8)));
    // One silent download for each slot, with ids counting from 100, so that each slot's picture
    // would have a file name of its own.
    for (int id = 0; id < OrvikInternalAds::kSlotCount; ++id)
        OrvikInternalAds::downloadImage(100 + id, server.url("/slow.png"));
    // All ten requests must have arrived, which shows that they run side by side and that each
    // slot is taken.
    ASSERT_TRUE(server.waitForRequests(10, 5));
    // With no slot free the answer is 0, the same as when slot 0 is idle, so the result alone does
    // not say that a slot is free.
    EXPECT_EQ(OrvikInternalAds::getIdleDownloader(), 0);
    // Kept only to compare addresses. The next download replaces this object, so the pointer must
    // not be followed after that.
    const eng::Downloader* first = OrvikInternalAds::_downloader[0].get();

    OrvikInternalAds::downloadImage(7, server.url("/fast.png"));
    EXPECT_NE(OrvikInternalAds::_downloader[0].get(), first);
    // Only slot 0 can come free, as the other nine wait for a server that stays silent;
    // allSlotsIdle would never hold here.
    ASSERT_TRUE(pumpUntil([] { return !OrvikInternalAds::_isDownloading[0]; }));
    EXPECT_TRUE(dataExists("internal/unit7_ads.png"));
    // Id 100 was in slot 0 first. Its download went with the replaced downloader, so it leaves no
    // file, while slots 1 to 9 carry on untouched.
    EXPECT_FALSE(dataExists("internal/unit100_ads.png"));
    for (int s = 1; s < OrvikInternalAds::kSlotCount; ++s)
        EXPECT_TRUE(OrvikInternalAds::_isDownloading[s]) << s;
}

TEST_F(InternalAdsTest, SideStripShowsTheIconAdsThemselvesAndReportsAViewPerBuild) {
    startedService();
    knownAd(5, 1);  // an exit ad first: the row must still show icon ads only
    knownAd(11, 0);
    knownAd(12, 0);
    // The layer is moved to show that the strip makes up for it: at -40 inside a layer at 40 it
    // stands at 0 on the screen.
    layer->setPositionX(40);

    OrvikInternalAds::addSideAds(layer.get(), {947 + 2 * 171.0f, 600}, 99, 1);
    eng::Node* more = layer->getChildByName("LAYER_MORE");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getLocalZOrder(), 99);
    EXPECT_FLOAT_EQ(more->getPositionX(), -40);

    const auto items = menuItems(more);
    ASSERT_EQ(items.size(), 4u) << "more games, store and two icons";
    // The ids on the buttons show that the row skips the exit ad by its kind and does not simply
    // take the first entries.
    EXPECT_EQ(items[2]->getUserValue(), 11);
    EXPECT_EQ(items[3]->getUserValue(), 12);
    // Row after the 130-wide more-games panel: 96-wide icons, 20 apart.
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 65 + (65 + 48 + 20));
    EXPECT_FLOAT_EQ(items[3]->getPositionX(), 65 + (65 + 48 + 20) + 116);
    EXPECT_FLOAT_EQ(items[3]->getPositionY(), 768 - 65);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 947 + 2 * 171.0f - 40);

    // One second of frames lets the strip's opening actions finish; opacity and scale are checked
    // at their end values.
    runFrames(1);
    auto* band = dynamic_cast<eng::LayerGradient*>(more->getChildren().front().get());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getOpacity(), 155);
    // The band covers the panel and both icons: 2 * 116 + 130 = 362 wide. Its lower edge is at 768
    // - 130 = 638, so it lies along the top of the screen.
    EXPECT_FLOAT_EQ(band->getContentSize().width, 116 * 2 + 130);
    EXPECT_FLOAT_EQ(band->getPositionY(), 768 - 130);
    EXPECT_FLOAT_EQ(items[2]->getScale(), 1);

    // The count is read through served, which first lets the report go out.
    EXPECT_EQ(served(viewPath(11)), 1u);
    // A second build on a layer that is gone after this statement. The view is counted at the
    // build, not when a frame is drawn, so both icons reach 2.
    OrvikInternalAds::addSideAds(eng::Layer::create().get(), {947, 600}, 99, 1);
    EXPECT_EQ(served(viewPath(11)), 2u);
    EXPECT_EQ(served(viewPath(12)), 2u);
    EXPECT_EQ(served(viewPath(5)), 0u) << "only icon ads are tested for the strip";
}

TEST_F(InternalAdsTest, OneMissingIconPictureHidesTheWholeRow) {
    startedService();
    knownAd(11, 0);
    // The entry stays in the list while its picture is refused, between two good ones, so the test
    // sees what happens to the ads before and after it.
    knownAd(12, 0, true, /*pictureOnDisk=*/false);
    knownAd(13, 0);
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    eng::Node* more = layer->getChildByName("LAYER_MORE");
    // What remains are the more-games panel and the store. The row is all or nothing: two good
    // icons do not make a shorter row.
    EXPECT_EQ(menuItems(more).size(), 2u);
    runFrames(1);
    EXPECT_EQ(more->getChildren().front()->getOpacity(), 0) << "transparent band";
    // The good icons have their view reported even though the row is not shown.
    EXPECT_EQ(served(viewPath(11)), 1u);
    EXPECT_EQ(served(viewPath(13)), 1u) << "every icon ad is tested after one fails";
}

TEST_F(InternalAdsTest, OnATabletTheStripIsShownAtSevenTenths) {
    startedService();
    // Set before the build, because the strip is laid out for the device at that time.
    tablet = true;
    knownAd(11, 0);
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    runFrames(1);
    eng::Node* more = layer->getChildByName("LAYER_MORE");
    const auto items = menuItems(more);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0]->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(items[2]->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(items[1]->getScale(), 1) << "the store panel keeps its size";
    // The band follows the row's scale: 130 * 0.7 = 91.
    EXPECT_FLOAT_EQ(more->getChildren().front()->getContentSize().height, 91);
}

TEST_F(InternalAdsTest, TappingAnIconOpensItsClickAddressOnlyWhenClickable) {
    startedService();
    knownAd(21, 0, true);
    knownAd(22, 0, false);
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    const auto items = menuItems(layer->getChildByName("LAYER_MORE"));
    ASSERT_EQ(items.size(), 4u);
    // Both icons are tapped but only one link may come out; ad 22 is shown like the other and its
    // tap does nothing.
    items[2]->activate();
    items[3]->activate();
    const auto links = trace.events("url");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(links[0].find(server.url(clickUrlOf(21))), std::string::npos) << links[0];
}

TEST_F(InternalAdsTest, PanelTapsLeadToTheirScreensOnlyWhenTheBuildHasThem) {
    startedService();
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    // A long action that stands for whatever the menu is doing. The count of running actions then
    // shows whether a tap stopped the layer.
    layer->runAction(eng::act::delay(10));
    const auto items = menuItems(layer->getChildByName("LAYER_MORE"));
    // No sceneFactory is set yet, so the tap has nowhere to lead and must leave the layer running.
    items[0]->activate();
    EXPECT_TRUE(trace.events("scene").empty());
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u) << "nothing stopped without a screen to go to";

    std::vector<std::string> asked;
    // Stands in for the build's own screens: it notes the name asked for and hands back an empty
    // scene carrying that name, which is enough for a scene change to be traced.
    OrvikInternalAds::sceneFactory = [&](std::string_view name) {
        asked.emplace_back(name);
        auto scene = eng::Scene::create();
        scene->setScreenName(name);
        return scene;
    };
    // The store is tapped first, so the order in asked ties each button to its own screen name.
    items[1]->activate();
    items[0]->activate();
    EXPECT_EQ(asked, (std::vector<std::string>{"SceneTokoOrvik", "SceneMore"}));
    const auto scenes = trace.events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[1].find("\"fade\":0.25"), std::string::npos) << scenes[1];
    // The delay of 10 s cannot have run out, as no frames ran; the tap itself stopped it.
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u) << "the menu's layer is cleaned up";
}

TEST_F(InternalAdsTest, SideStripCanBeHiddenAndShown) {
    OrvikInternalAds::setSideAdsVisible(layer.get(), false);  // no strip: nothing to do
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    // Hides the strip as a whole: the node stays under the layer, so showing it again needs no new
    // build and no second report.
    OrvikInternalAds::setSideAdsVisible(layer.get(), false);
    EXPECT_FALSE(layer->getChildByName("LAYER_MORE")->isVisible());
    OrvikInternalAds::setSideAdsVisible(layer.get(), true);
    EXPECT_TRUE(layer->getChildByName("LAYER_MORE")->isVisible());
}

TEST_F(InternalAdsTest, ExitPromotionUsesTheLanguagesPictureAndItsInstallButtonOpensIt) {
    startedService();
    // Both ads are of kind 1 and carry no language. Their order in the list decides: the first
    // serves language 0 and the second language 1.
    knownAd(5, 1);
    knownAd(6, 1, /*clickable=*/false);
    int closes = 0;
    // A fresh layer for each language, so the lookup by name finds the promotion just built and
    // not the one from the round before.
    for (int language : {0, 1}) {
        GlobalVar::language = static_cast<Language>(language);
        auto l = eng::Layer::create();
        OrvikInternalAds::showExitAds(
            l.get(), [&](eng::MenuItem*) { ++closes; }, "PanelKecil.png", "ButtonClose.png");
        // Showing the promotion clears the request for it and marks it as on screen in the same
        // call.
        EXPECT_FALSE(OrvikInternalAds::shouldShowExitAds);
        EXPECT_TRUE(OrvikInternalAds::isShowingExitAds);
        eng::Node* exitLayer = l->getChildByName("LAYER_EXIT");
        ASSERT_NE(exitLayer, nullptr);
        EXPECT_EQ(exitLayer->getLocalZOrder(), 99);
        auto* menu = exitLayer->getChildByName("MENU");
        ASSERT_NE(menu, nullptr);
        // The promotion's picture is the menu's first child and the install button its last; the
        // tests reach both by position.
        auto* promo = dynamic_cast<eng::MenuItemSprite*>(menu->getChildren().front().get());
        auto* picture = dynamic_cast<eng::Sprite*>(promo->getNormalImage());
        // The sprite's frame is named after the picture's path, which tells which promotion was
        // chosen without comparing pixels.
        EXPECT_EQ(picture->frameName(), OrvikInternalAds::getAdImagePath(language == 1 ? 6 : 5));
        dynamic_cast<eng::MenuItem*>(menu->getChildren().back().get())->activate();  // install
    }
    const auto links = trace.events("url");
    ASSERT_EQ(links.size(), 1u) << "the English promotion is not clickable";
    EXPECT_NE(links[0].find(clickUrlOf(5)), std::string::npos);
    // Installing opens the link and leaves the promotion open: the close handler is for closing
    // alone.
    EXPECT_EQ(closes, 0);
}

TEST_F(InternalAdsTest, HidingTheExitPromotionRunsTheCloseHandlerOnceAndRemovesIt) {
    startedService();
    int closes = 0;
    OrvikInternalAds::showExitAds(
        layer.get(),
        [&](eng::MenuItem*) {
            ++closes;
            // Calls back into the function that is running it. The promotion has to count as
            // hidden before the handler runs, or the two would call each other without end.
            OrvikInternalAds::hideExitAds(layer.get());  // a handler that hides the promotion itself
        },
        "PanelKecil.png", "ButtonClose.png");
    // Lets the opening animation pass first, so the movement seen below belongs to the closing.
    runFrames(0.6f);
    OrvikInternalAds::hideExitAds(layer.get());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(OrvikInternalAds::isShowingExitAds);
    // The name LAYER_EXIT is given up at once, so a new promotion could take it, while the old
    // nodes animate away under LAYER_USED.
    EXPECT_EQ(layer->getChildByName("LAYER_EXIT"), nullptr);
    eng::Node* used = layer->getChildByName("LAYER_USED");
    ASSERT_NE(used, nullptr);
    eng::Node* shade = used->getChildByTag(5);
    ASSERT_NE(shade, nullptr);
    // Taken before any closing frame has run, to compare with the position 0.3 s later.
    const float menuY = used->getChildByName("MENU")->getPositionY();
    runFrames(0.3f);
    // Part of the way through the closing: the shade is fading below 125 and the menu is moving
    // up, but the layer is still there.
    EXPECT_LT(shade->getOpacity(), 125);
    EXPECT_GT(used->getChildByName("MENU")->getPositionY(), menuY);
    // 0.4 s after hiding, the layer has removed itself. The node pointers taken above must not be
    // used from here on.
    runFrames(0.1f);
    EXPECT_EQ(layer->getChildByName("LAYER_USED"), nullptr);
    // With nothing on screen, hiding does nothing, and the handler is not run a second time.
    OrvikInternalAds::hideExitAds(layer.get());
    EXPECT_EQ(closes, 1);
}

TEST_F(InternalAdsTest, TheExitButtonStopsTheMusicAndSaysGoodbye) {
    startedService();
    OrvikInternalAds::sceneFactory = [](std::string_view name) {
        auto scene = eng::Scene::create();
        scene->setScreenName(name);
        return scene;
    };
    eng::AudioEngine::instance().playBackgroundMusic("sfx/theme.ogg");
    // No close handler is given: leaving the game does not need one.
    OrvikInternalAds::showExitAds(layer.get(), nullptr, "PanelKecil.png", "ButtonClose.png");
    auto* menu = layer->getChildByName("LAYER_EXIT")->getChildByName("MENU");
    const auto& buttons = menu->getChildren();
    // Four children with the promotion's picture first and its install button last; index 2 is the
    // button that leaves the game.
    ASSERT_EQ(buttons.size(), 4u);
    dynamic_cast<eng::MenuItem*>(buttons[2].get())->activate();
    const auto scenes = trace.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_NE(scenes[0].find("SceneBye"), std::string::npos);
    EXPECT_NE(scenes[0].find("\"fade\":0.2"), std::string::npos) << scenes[0];
    bool musicStopped = false;
    // The trace also holds the line for the music that started, so each line is looked at and one
    // with "stop" is enough.
    for (const auto& line : trace.events("music")) musicStopped |= line.find("\"stop\"") != std::string::npos;
    EXPECT_TRUE(musicStopped);
}

TEST_F(InternalAdsTest, OtherLayoutsPutTheRowAlongTheBottomOrDownTheSide) {
    startedService();
    knownAd(11, 0);
    knownAd(12, 0);
    struct Case {
        int layout;
        const char* moreGamesPicture;
        eng::Vec2 moreGames, secondIcon;
    };
    // In layout 2 the row runs along the bottom: the second icon is at x = 65 + 133 + 116 = 314,
    // with the same steps as in the top row. In layout 3 it goes down the left side: x stays 65
    // and the second icon's y is 768 - 60 - 143 - 131 = 434.
    const Case cases[] = {
        {2, "internal/PanelMoreGamesB.png", {65, 60}, {65 + 133 + 116, 65}},
        {3, "internal/PanelMoreGames.png", {65, 768 - 60}, {65, 768 - 60 - 143 - 131}},
    };
    for (const auto& c : cases) {
        // A new layer for each layout while the ads stay the same, so only the layout number makes
        // the difference.
        auto l = eng::Layer::create();
        OrvikInternalAds::addSideAds(l.get(), {947, 600}, 99, c.layout);
        const auto items = menuItems(l->getChildByName("LAYER_MORE"));
        ASSERT_EQ(items.size(), 4u) << c.layout;
        auto* moreGames = dynamic_cast<eng::MenuItemSprite*>(items[0]);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(moreGames->getNormalImage())->frameName(), c.moreGamesPicture);
        EXPECT_FLOAT_EQ(items[0]->getPositionX(), c.moreGames.x) << c.layout;
        EXPECT_FLOAT_EQ(items[0]->getPositionY(), c.moreGames.y) << c.layout;
        EXPECT_FLOAT_EQ(items[3]->getPositionX(), c.secondIcon.x) << c.layout;
        EXPECT_FLOAT_EQ(items[3]->getPositionY(), c.secondIcon.y) << c.layout;
    }
}

// --- malformed answers ---------------------------------------------------------------------------

namespace {

// A list whose only entry sits behind ten megabytes of padding.
std::string hugeList(const std::string& entryJson) {
    // The entry is valid and the JSON is well formed, so only its size can be the reason for
    // refusing it.
    return R"({"pad": ")" + std::string(10 * 1024 * 1024, 'x') + R"(", "ads": [)" + entryJson + "]}";
}

}  // namespace

// A list that arrives whole but is no list: nothing is taken from it, no slot stays busy, nothing is
// marked failed, and a good list afterwards is taken as if it were the first.
TEST_F(InternalAdsTest, AListThatIsNoListLeavesNoTraceAndTheNextGoodListIsTaken) {
    struct Case {
        const char* what;
        std::string body;
        size_t entries;
        bool tooLarge;  // past the list's byte limit: the download itself fails
    };
    // The source of the truncated bodies. Its titles and its entry are whole in the longer cut,
    // where just the closing brace is missing, and still nothing may be taken: the list has to
    // parse as a whole first.
    const std::string good = list(entry(1, "icon_a", "/p/1.png"));
    // The nested lists test the depth of the parser, once past the byte limit and once within it.
    // The last body is built with its length, 26, because a plain C string would end at the nul
    // byte.
    const Case cases[] = {
        {"truncated in an entry", good.substr(0, good.size() / 2), 0, false},
        {"truncated before the last bracket", good.substr(0, good.size() - 1), 0, false},
        {"ten megabytes of noise", std::string(10 * 1024 * 1024, '{'), 0, true},
        {"ten megabytes of nested lists", R"({"ads": )" + std::string(10 * 1024 * 1024, '['), 0, true},
        {"ten megabytes around one entry", hugeList(entry(1, "icon_a", "/p/1.png")), 0, true},
        {"nested lists within the limit", R"({"ads": )" + std::string(100 * 1024, '['), 0, false},
        {"a nul byte inside", std::string("{\"ads\": [{\"id_unit\": 1\0}]}", 26), 0, false},
    };
    server.route("/p/1.png", support::HttpResponse::ok(pngBytes(64, 64)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrvikInternalAds::resetForTests();
        // The reset clears the state in memory; files from the case before would still satisfy or
        // spoil the checks on disk.
        std::filesystem::remove_all(root / "data" / "internal");
        startedService();
        // init is not called here, so the address it would build is set by hand.
        OrvikInternalAds::_requestURL = server.url(kListPath);
        server.route(kListPath, support::HttpResponse::ok(c.body));

        OrvikInternalAds::downloadAds();
        // Twenty seconds rather than five, as some bodies are ten megabytes long.
        ASSERT_TRUE(pumpUntil([] { return allSlotsIdle(); }, 20));
        EXPECT_EQ(OrvikInternalAds::adsVector.size(), c.entries);
        // The flag is for downloads that failed. A body that arrived and could not be read does
        // not set it, so only the too large ones would be asked for again.
        EXPECT_EQ(OrvikInternalAds::_isFailedDownload, c.tooLarge);
        // The list is stored before it is read, so a broken one within the limit is on disk
        // although nothing was taken from it.
        EXPECT_EQ(dataExists("internal/ORVAds.json"), !c.tooLarge) << "nothing past the limit is stored";
        EXPECT_TRUE(OrvikInternalAds::getAdTitleID().empty()) << "nothing taken from a broken list";
        EXPECT_FALSE(OrvikInternalAds::isAdLoaded(1));

        server.route(kListPath, support::HttpResponse::ok(list(entry(2, "icon_b", "/p/1.png"))));
        // Asked for directly, since most cases here leave no failure behind and the retry would
        // not come.
        OrvikInternalAds::downloadAds();
        ASSERT_TRUE(pumpUntil([&] { return OrvikInternalAds::adsVector.size() == 1 && allSlotsIdle(); }));
        // The new list has id 2 where the broken ones named 1, so an entry left over from before
        // would be noticed.
        EXPECT_EQ(OrvikInternalAds::adsVector.back().id, 2);
        EXPECT_EQ(OrvikInternalAds::getAdTitleID(), "Aplikasi lain");
        EXPECT_TRUE(OrvikInternalAds::isAdLoaded(2));
    }
}

// A list or a picture whose server stops half way through the body: no half file is left, and the
// next retry fetches everything again and the strip shows its icons.
TEST_F(InternalAdsTest, AnAnswerCutOffMidBodyIsFetchedAgainAtTheNextRetry) {
    struct Case {
        const char* dropped;
        size_t entriesAfterRetry;  // the list fetched again replaces the first
    };
    const Case cases[] = {{"list", 1}, {"picture", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        // Both rounds start from nothing, in memory and on disk, as the second must not find the
        // first one's picture.
        OrvikInternalAds::resetForTests();
        std::filesystem::remove_all(root / "data" / "internal");
        const bool dropList = std::string(c.dropped) == "list";
        // Builds the answer for both routes: the full body, cut off on the way when drop is set.
        auto answer = [](std::string body, bool drop) {
            auto r = support::HttpResponse::ok(std::move(body));
            if (drop) r.mode = support::HttpResponse::Mode::DropMidBody;
            return r;
        };
        // Shared pointers because the handlers copy what they capture and stay with the server
        // beyond this round; the test and the handler need to see the same number.
        auto listCalls = std::make_shared<std::atomic<int>>(0);
        auto pictureCalls = std::make_shared<std::atomic<int>>(0);
        const std::string body = list(entry(4, "icon_a", "/p/4.png"));
        server.route(kListPath, [=](const support::HttpRequest&) {
            // Drops the first answer only. The counter moves just in the round that drops the
            // list, because && stops before it otherwise, so in the picture round it stays 0.
            return answer(body, dropList && (*listCalls)++ == 0);
        });
        const std::string picture = pngBytes(64, 64);
        server.route("/p/4.png", [=](const support::HttpRequest&) {
            return answer(picture, !dropList && (*pictureCalls)++ == 0);
        });

        OrvikInternalAds::init();
        ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::_isFailedDownload && allSlotsIdle(); }));
        EXPECT_FALSE(dataExists("internal/unit4_ads.png"));
        EXPECT_EQ(dataExists("internal/ORVAds.json"), !dropList);
        // Without the list no ad is known. With the list whole, its ad is known although the
        // picture did not arrive.
        EXPECT_EQ(OrvikInternalAds::adsVector.size(), dropList ? 0u : 1u);
        // A download under way may use a file with ".part" in its name; none may be left once it
        // has failed.
        for (const auto& e : std::filesystem::directory_iterator(root / "data" / "internal"))
            EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();

        eng::Clock::advance(25);
        ASSERT_TRUE(pumpUntil([&] {
            // Looks at the counter of whichever answer was dropped, the only one that counts in
            // this round. The file and the idle slots are part of the condition because the second
            // request arrives before its answer is written.
            return (dropList ? *listCalls : *pictureCalls) == 2 && dataExists("internal/unit4_ads.png") &&
                   OrvikInternalAds::adsVector.size() == c.entriesAfterRetry && allSlotsIdle();
        }));
        EXPECT_FALSE(OrvikInternalAds::_isFailedDownload);
        EXPECT_TRUE(OrvikInternalAds::isAdLoaded(4));

        auto l = eng::Layer::create();
        OrvikInternalAds::addSideAds(l.get(), {947, 600}, 99, 1);
        // The more-games panel and the store, plus the one icon: 2 + 1 = 3.
        EXPECT_EQ(menuItems(l->getChildByName("LAYER_MORE")).size(), 2 + c.entriesAfterRetry);
    }
}

// A picture that is no PNG at all, or one whose data stops before its end, is refused before any
// decoding (as good as missing, so the icon row waits and the list is asked for again). The strip
// and the exit promotion are still built and the screen carries on.
TEST_F(InternalAdsTest, PicturesThatAreNoPngGiveEmptyPicturesAndTheScreenCarriesOn) {
    ASSERT_FALSE(eng::AssetCheck::strict()) << "a bad download must never stop the game";
    server.route(kListPath, support::HttpResponse::ok(list(entry(11, "icon_a", "/p/good.png") + "," +
                                                           entry(12, "icon_b", "/p/html.png") + "," +
                                                           entry(5, "exit_id", "/p/cut.png"))));
    // Three answers with a good status: a whole picture, a page of text, and a picture that starts
    // well and stops. Only the content can tell them apart.
    server.route("/p/good.png", support::HttpResponse::ok(pngBytes(64, 64)));
    server.route("/p/html.png", support::HttpResponse::ok("<html><body>Not Found</body></html>"));
    // A real PNG's first half: the signature is right, the data stops.
    const std::string png = pngBytes(64, 64);
    server.route("/p/cut.png", support::HttpResponse::ok(png.substr(0, png.size() / 2)));

    OrvikInternalAds::init();
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::adsVector.size() == 3 && allSlotsIdle(); }));
    EXPECT_TRUE(OrvikInternalAds::isAdLoaded(11));
    for (int id : {12, 5}) {
        EXPECT_FALSE(OrvikInternalAds::isAdLoaded(id)) << id;
        EXPECT_FALSE(dataExists("internal/unit" + std::to_string(id) + "_ads.png"))
            << "a refused picture is not kept";
    }
    // The downloads themselves succeeded; it is the refusal of the content that marks a failure
    // and so brings the retry.
    EXPECT_TRUE(OrvikInternalAds::_isFailedDownload) << "and asked for again at the next retry";
    {
        auto waiting = eng::Layer::create();
        OrvikInternalAds::addSideAds(waiting.get(), {947, 600}, 99, 1);
        // Ad 11 is ready, but ad 12 is an icon too and holds the row back. Ad 5 plays no part in
        // it, being an exit ad.
        EXPECT_EQ(menuItems(waiting->getChildByName("LAYER_MORE")).size(), 2u) << "the icon row waits";
    }
    // The server mends the picture: the next retry brings the whole row.
    server.route("/p/html.png", support::HttpResponse::ok(pngBytes(32, 32)));
    // The retry fetches the whole list, so the good picture comes again along with the mended one.
    eng::Clock::advance(25);
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/p/html.png") == 2 && allSlotsIdle(); }));
    for (int id : {11, 12}) EXPECT_TRUE(OrvikInternalAds::isAdLoaded(id)) << id;
    // The exit picture is still refused, and the row below appears all the same: only icon
    // pictures can hold it back.
    EXPECT_FALSE(OrvikInternalAds::isAdLoaded(5)) << "still cut off";

    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    const auto items = menuItems(layer->getChildByName("LAYER_MORE"));
    ASSERT_EQ(items.size(), 4u) << "the icon row is shown";
    // The promotion's picture lies on the icon button's normal picture.
    auto pictureWidth = [](eng::MenuItem* icon) {
        const auto& on = dynamic_cast<eng::MenuItemSprite*>(icon)->getNormalImage()->getChildren();
        // -1 for a button without a picture, a width no picture has, so the comparison fails
        // instead of front() being called on an empty list.
        return on.empty() ? -1.0f : on.front()->getContentSize().width;
    };
    EXPECT_FLOAT_EQ(pictureWidth(items[2]), 64);
    // The width 32 can only come from the new file, as the good picture is 64 wide.
    EXPECT_FLOAT_EQ(pictureWidth(items[3]), 32) << "the mended picture";
    runFrames(1);

    OrvikInternalAds::showExitAds(layer.get(), nullptr, "PanelKecil.png", "ButtonClose.png");
    auto* menu = layer->getChildByName("LAYER_EXIT")->getChildByName("MENU");
    ASSERT_EQ(menu->getChildren().size(), 4u);
    // The promotion is built with its four children as usual; only the picture's place has no
    // width.
    EXPECT_EQ(menu->getChildren().front()->getContentSize().width, 0) << "the refused picture shows nothing";
    runFrames(1);
    OrvikInternalAds::hideExitAds(layer.get());
    // Longer than the 0.4 s the closing takes, so the layer has to be gone.
    runFrames(0.5f);
    EXPECT_EQ(layer->getChildByName("LAYER_USED"), nullptr);
    EXPECT_FALSE(OrvikInternalAds::isShowingExitAds);
}

// --- a hostile cross-promotion server -------------------------------------------------------------

// A picture that always fails brings the list again every 25 s; the list replaces the one before,
// so each icon still reports one view per menu build.
TEST_F(InternalAdsTest, AListFetchedAgainAndAgainReportsOneViewPerIconPerMenu) {
    server.route(kListPath, support::HttpResponse::ok(list(entry(1, "icon_a", "/p/1.png") + "," +
                                                           entry(2, "icon_b", "/p/2.png") + "," +
                                                           entry(3, "icon_c", "/p/broken.png"))));
    server.route("/p/1.png", support::HttpResponse::ok(pngBytes(64, 64)));
    server.route("/p/2.png", support::HttpResponse::ok(pngBytes(64, 64)));
    server.route("/p/broken.png", support::HttpResponse::withStatus(500));
    OrvikInternalAds::init();
    // Each round waits for its list and then makes the next retry due. The broken picture sets the
    // failure again each time, so the list keeps coming.
    for (size_t round = 1; round <= 4; ++round) {
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount(kListPath) == round && allSlotsIdle(); }));
        eng::Clock::advance(25);
    }
    // The last advance may still have started a download, and the checks need the slots at rest.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/p/broken.png") >= 4 && allSlotsIdle(); }));
    // Still three after several lists. Had they been added up, each further list would have
    // brought three more, and a menu would report as many views.
    EXPECT_EQ(OrvikInternalAds::adsVector.size(), 3u);
    OrvikInternalAds::_isFailedDownload = false;  // the next retry would not matter here
    // The broken one is last because the list names it last. Without it, the two icons left both
    // have their picture and the row can be shown.
    OrvikInternalAds::adsVector.pop_back();       // the broken one aside: the row is ready
    // Taken as a difference, so that only the views of the one build below are counted.
    const size_t before = served(viewPath(1)) + served(viewPath(2));
    auto menu = eng::Layer::create();
    OrvikInternalAds::addSideAds(menu.get(), {947, 600}, 99, 1);
    EXPECT_EQ(served(viewPath(1)) + served(viewPath(2)) - before, 2u) << "one view per icon";
}

// A server that repeats one id: the id is one promotion (one picture, one report address), so a
// menu shows it once and reports one view for it, however often the list names it.
TEST_F(InternalAdsTest, AnIdTheListRepeatsIsOneIconAndOneViewPerMenu) {
    startedService();
    // Id 7 fills all but one of the entries a list may have, and id 8 takes the last. An ad after
    // many repeats must still get its place in the row.
    for (int i = 0; i < int(OrvikInternalAds::kMaxListEntries) - 1; ++i) knownAd(7, 0);
    knownAd(8, 0);
    for (size_t menus = 1; menus <= 2; ++menus) {
        auto menu = eng::Layer::create();
        OrvikInternalAds::addSideAds(menu.get(), {947, 600}, 99, 1);
        const auto items = menuItems(menu->getChildByName("LAYER_MORE"));
        ASSERT_EQ(items.size(), 4u) << "more games, store, one icon for 7 and one for 8";
        EXPECT_EQ(items[2]->getUserValue(), 7);
        EXPECT_EQ(items[3]->getUserValue(), 8);
        // The count grows by one with each menu, however many entries carry the id.
        EXPECT_EQ(served(viewPath(7)), menus);
        EXPECT_EQ(served(viewPath(8)), menus);
    }
}

// 100 000 entries that are no promotions fit in the list's byte limit: they are said in one line,
// not one each.
TEST_F(InternalAdsTest, JunkEntriesAreSaidInOneLine) {
    // 100000 ones with their commas take just over 200000 bytes. One real entry at the end shows
    // that reading goes on through the junk.
    std::string junk = "{\"ads\": [";
    for (int i = 0; i < 100000; ++i) junk += i ? ",1" : "1";
    junk += "," + entry(3, "icon_c", "/p/3.png") + "]}";
    // Past the limit the list would be refused for its size, and the test would no longer be about
    // the entries.
    ASSERT_LE(junk.size(), OrvikInternalAds::kMaxListBytes);
    // Captures only while the list is read, so the count of lines below is not mixed with other
    // messages.
    testing::internal::CaptureStderr();
    const auto read = OrvikInternalAds::readList(junk);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->ads.size(), 1u);
    EXPECT_EQ(read->ads[0].id, 3);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 400);
    // The one line has to give the number, so that nothing is hidden by saying it once.
    EXPECT_NE(said.find("100000 list entries are not objects"), std::string::npos) << said.substr(0, 400);
}

TEST_F(InternalAdsTest, EntriesLabelsAndPicturesAreHeldToTheirLimits) {
    std::string entries;
    // Twenty more than a list may have, each with an id of its own, so that the cut comes from the
    // limit and not from repeated ids.
    for (size_t i = 0; i < OrvikInternalAds::kMaxListEntries + 20; ++i)
        entries += (i ? "," : "") + entry(100 + int(i), "icon_x", "/p/none.png");
    const std::string longTitle(100 * 1024, 'T');  // within the list's byte limit
    std::string body = list(entries);
    // 13 is the length of "Aplikasi lain", so the replacement leaves the quotes around the title
    // in place.
    body.replace(body.find("Aplikasi lain"), 13, longTitle);
    server.route(kListPath, support::HttpResponse::ok(body));
    server.route("/p/none.png", support::HttpResponse::withStatus(404));
    OrvikInternalAds::init();
    ASSERT_TRUE(pumpUntil([] { return !OrvikInternalAds::adsVector.empty() && allSlotsIdle(); }, 10));
    EXPECT_EQ(OrvikInternalAds::adsVector.size(), OrvikInternalAds::kMaxListEntries);
    // At most, not exactly: a download that finds no free slot replaces the one in slot 0, whose
    // request may not have gone out yet.
    EXPECT_LE(server.requestCount("/p/none.png"), OrvikInternalAds::kMaxListEntries)
        << "no picture past them";
    const std::string& title = OrvikInternalAds::getAdTitleID();
    // A cut text ends in an ellipsis, written here as its three UTF-8 bytes. It comes on top of
    // the limit, so the result is three bytes longer than kMaxTextChars.
    EXPECT_EQ(title, std::string(OrvikInternalAds::kMaxTextChars, 'T') + "\xE2\x80\xA6");
}

TEST_F(InternalAdsTest, PicturesPastTheirLimitsAreNeitherKeptNorDecoded) {
    // A picture as wide as a decompression bomb claims, its header alone, and one too many bytes.
    std::string bomb = pngBytes(1, 1);
    // Big-endian, as PNG stores its numbers: 0x4e20 is 20000.
    const char side[4] = {0, 0, 0x4e, 0x20};  // 20000
    // Eight bytes of signature, four of length and four of chunk type come first, so the width
    // starts at byte 16 and the height at 20. The file stays tiny while it claims 20000 x 20000.
    bomb.replace(16, 4, side, 4);
    bomb.replace(20, 4, side, 4);
    server.route(kListPath, support::HttpResponse::ok(list(entry(1, "icon_a", "/p/bomb.png") + "," +
                                                           entry(2, "icon_b", "/p/wide.png") + "," +
                                                           entry(3, "icon_c", "/p/heavy.png"))));
    server.route("/p/bomb.png", support::HttpResponse::ok(bomb));
    // One pixel too wide and otherwise a whole picture, so the side limit alone decides.
    server.route("/p/wide.png",
                 support::HttpResponse::ok(pngBytes(int(OrvikInternalAds::kMaxPictureSide) + 1, 2)));
    // One byte past the limit. The content is no picture either, but the test is about the size of
    // the download.
    server.route("/p/heavy.png",
                 support::HttpResponse::ok(std::string(OrvikInternalAds::kMaxPictureBytes + 1, 'x')));
    OrvikInternalAds::init();
    // The heavy picture is the last in the list; once it was asked for and the slots are idle, the
    // two before it are finished as well.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/p/heavy.png") == 1 && allSlotsIdle(); }));
    for (int id : {1, 2, 3}) {
        EXPECT_FALSE(OrvikInternalAds::isAdLoaded(id)) << id;
        EXPECT_FALSE(dataExists("internal/unit" + std::to_string(id) + "_ads.png")) << id;
        EXPECT_EQ(served(viewPath(id)), 0u) << "no view for a picture never shown";
    }
    EXPECT_TRUE(OrvikInternalAds::_isFailedDownload);
}

// Large pictures (within the limits) from a slow server: the menu built while they are still
// being decoded lays them out at their size with an empty place, the frame goes on, and each
// picture appears on the same screen once the decoder's pixels reach the main thread.
TEST_F(InternalAdsTest, PicturesStillBeingDecodedShowAnEmptyPlaceThenAppear) {
    const int side = int(OrvikInternalAds::kMaxPictureSide);
    server.route(kListPath, support::HttpResponse::ok(list(entry(11, "icon_a", "/p/large.png") + "," +
                                                           entry(12, "icon_b", "/p/slow.png") + "," +
                                                           entry(5, "exit_id", "/p/exit.png"))));
    server.route("/p/large.png", support::HttpResponse::ok(pngBytes(side, side)));
    // Half as high as the first one, and late by the delay below, so the two icons differ in shape
    // and in time of arrival.
    auto slow = support::HttpResponse::ok(pngBytes(side, side / 2));
    slow.delaySeconds = 0.3;
    server.route("/p/slow.png", slow);
    server.route("/p/exit.png", support::HttpResponse::ok(pngBytes(600, 330)));

    std::vector<eng::Node*> pictures;
    {
        // Held before init, so no picture can be decoded ahead of the menu build. The slots still
        // come to rest: the checks on arrival do not wait for the decoder.
        HeldDecoder held;
        OrvikInternalAds::init();
        ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::adsVector.size() == 3 && allSlotsIdle(); }));
        OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
        const auto items = menuItems(layer->getChildByName("LAYER_MORE"));
        ASSERT_EQ(items.size(), 4u) << "the row is shown: its pictures are on disk";
        // The promotion's picture is a child of the button's panel, and these pointers are kept so
        // that the same nodes can be looked at before and after decoding.
        for (size_t i : {2u, 3u})
            pictures.push_back(
                dynamic_cast<eng::MenuItemSprite*>(items[i])->getNormalImage()->getChildren().front().get());
        OrvikInternalAds::showExitAds(layer.get(), nullptr, "PanelKecil.png", "ButtonClose.png");
        auto* promo = dynamic_cast<eng::MenuItemSprite*>(
            layer->getChildByName("LAYER_EXIT")->getChildByName("MENU")->getChildren().front().get());
        pictures.push_back(promo->getNormalImage());
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(promo->getSelectedImage())->getSpriteFrame(),
                  dynamic_cast<eng::Sprite*>(promo->getNormalImage())->getSpriteFrame())
            << "the pressed picture shares the frame, so it appears with it";

        // The two icons have the full width allowed and the exit picture 600, the sizes served
        // above, known while nothing is decoded yet.
        const float widths[] = {float(side), float(side), 600};
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_FLOAT_EQ(pictures[i]->getContentSize().width, widths[i]) << i << ": sized from the header";
            EXPECT_EQ(picturesDrawn(pictures[i]), 0u) << i << ": not decoded on the main thread";
        }
        EXPECT_FLOAT_EQ(promo->getContentSize().height, 330)
            << "the promotion's button can be tapped at once";
        // Half a second of frames with the decoder held: the animations run and the places stay
        // empty.
        runFrames(0.5f);
        for (auto* p : pictures) EXPECT_EQ(picturesDrawn(p), 0u) << "frames go on without them";
    }
    // The decoder was let go at the end of the scope above. pumpUntil is needed here because the
    // pixels come in through the main-thread queue, which runFrames does not drain.
    ASSERT_TRUE(pumpUntil([&] {
        // Exactly one: 0 means still waiting, and more would mean the picture is drawn twice. The
        // screen is not built again, so the places fill on the nodes already there.
        for (auto* p : pictures)
            if (picturesDrawn(p) != 1) return false;
        return true;
    })) << "each picture appears once decoded";
    EXPECT_EQ(layer->getChildByName("LAYER_EXIT")->getChildByName("MENU")->getChildren().size(), 4u);
}

// A menu build trusts the checks the pictures passed when they arrived and reads none of them:
// pictures spoilt on disk afterwards (same size, same time, so the decoded frames stay) are still
// shown from what was decoded; a new picture refused on its way leaves the one before; a picture
// that was refused stays hidden even once a good file lies in its place.
TEST_F(InternalAdsTest, AMenuBuildReadsNoPictureFileAndShowsOnlyCheckedOnes) {
    server.route(kListPath, support::HttpResponse::ok(list(entry(11, "icon_a", "/p/11.png") + "," +
                                                           entry(12, "icon_b", "/p/12.png") + "," +
                                                           entry(5, "exit_id", "/p/5.png"))));
    for (int id : {11, 12, 5})
        server.route("/p/" + std::to_string(id) + ".png", support::HttpResponse::ok(pngBytes(64, 48)));
    OrvikInternalAds::init();
    ASSERT_TRUE(pumpUntil([] { return OrvikInternalAds::adsVector.size() == 3 && allSlotsIdle(); }));
    // First the decoder finishes, then the drain hands its results over. In the other order the
    // frames could still be empty when the files are spoilt below.
    eng::PictureDecoder::waitIdle();
    eng::main_thread::drain();

    for (int id : {11, 12, 5}) {
        const std::filesystem::path file = OrvikInternalAds::getAdImagePath(id);
        const auto size = std::filesystem::file_size(file);
        const auto time = std::filesystem::last_write_time(file);
        // Opening with in as well keeps the file from being cut to nothing, and exactly its size
        // is written over it, so the length does not change.
        std::ofstream(file, std::ios::binary | std::ios::in) << std::string(size, '\xFF');
        // Set after the stream has closed, since the writing itself changes the time. With size
        // and time as before, the file looks unchanged.
        std::filesystem::last_write_time(file, time);
    }
    OrvikInternalAds::addSideAds(layer.get(), {947, 600}, 99, 1);
    const auto items = menuItems(layer->getChildByName("LAYER_MORE"));
    ASSERT_EQ(items.size(), 4u) << "the icon row is shown";
    // Two drawn without another drain: the pictures came from the frames decoded earlier, not from
    // the files, which now hold only 0xFF bytes.
    for (size_t i : {2u, 3u}) EXPECT_EQ(picturesDrawn(items[i]), 2u) << i << ": panel and picture, at once";
    // Loaded means that the picture passed its check on arrival; the spoilt bytes on disk do not
    // change the answer.
    EXPECT_TRUE(OrvikInternalAds::isAdLoaded(5));
    for (int id : {11, 12}) EXPECT_EQ(served(viewPath(id)), 1u) << id;

    // A new picture refused when it comes goes nowhere: the one checked before keeps its place.
    const std::string good = pngBytes(64, 48);
    const std::string cut = good.substr(0, good.size() / 2);
    // Reads whole files as bytes, to compare the picture before and after the refused download.
    auto readFile = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string file12 = OrvikInternalAds::getAdImagePath(12);
    const std::string before = readFile(file12);
    server.route("/p/12.png", support::HttpResponse::ok(cut));
    // Asks for one picture directly, without a list, so nothing else changes around it.
    OrvikInternalAds::downloadImage(12, server.url("/p/12.png"));
    ASSERT_TRUE(pumpUntil([] { return allSlotsIdle(); }));
    // The new bytes are checked before they take the file's place, so a refused picture cannot
    // overwrite the old one, here the spoilt file from above.
    EXPECT_EQ(readFile(file12), before) << "the picture checked before stays";

    // A picture refused when it came: a good file put in its place later is not taken for it.
    writeData("internal/unit12_ads.png", cut);
    // The case differs from the one above: the bad bytes already lie in the picture's own place
    // when they are checked, so the file is removed and the ad is no longer loaded.
    OrvikInternalAds::pictureArrived(12);
    EXPECT_FALSE(dataExists("internal/unit12_ads.png")) << "refused and removed";
    // Written without pictureArrived, so the file is good but has never been checked. A build goes
    // by the result of the check, not by the file.
    writeData("internal/unit12_ads.png", good);
    auto next = eng::Layer::create();
    OrvikInternalAds::addSideAds(next.get(), {947, 600}, 99, 1);
    EXPECT_EQ(menuItems(next->getChildByName("LAYER_MORE")).size(), 2u)
        << "the row waits for a checked picture";
    // The one view is from the first menu. This build reports none for ad 12, as its picture is
    // not loaded.
    EXPECT_EQ(served(viewPath(12)), 1u) << "no view for a picture not shown";
}

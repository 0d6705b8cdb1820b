// Native text ad: the request cycle against a loopback ad network and location service, the
// one-second timer in engine time, the offline fallback, and the ribbon built from either.

#include <atomic>
#include <memory>

#include "AdsFixture.h"
#include "app/CustomVar.h"
#include "app/host/DesktopHost.h"
#include "eng/core/MainThread.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"

namespace {

// The members go in verbatim, so a caller writes its own quotes and escapes: `"title": 42` becomes
// `{"items": [{"title": 42}]}`. That is what lets tests pass wrong types or raw broken bytes.
std::string item(const std::string& members) {
    return R"({"items": [{)" + members + "}]}";
}

}  // namespace

// NativeAds keeps its state in static members, so one state is shared by every case in a table.
// Tests with several cases therefore go back through resetForTests or readyService, or set single
// fields by hand, before each case.
class NativeAdsTest : public AdsFixture {
protected:
    // The base set-up runs first, because the routes below need its server. These answers are the
    // good defaults; a test replaces just the route it wants to spoil. No default exists for
    // "/ad", so each test that runs a request cycle has to route it.
    void SetUp() override {
        AdsFixture::SetUp();
        server.route("/icon.png", support::HttpResponse::ok(pngBytes(300, 300)));
        server.route("/json/", support::HttpResponse::ok(R"({"country": "Indonesia", "city": "Bandung"})"));
        server.route("/imp", support::HttpResponse::ok("ok"));
        NativeAds::setOfflineData("Kelvara", "Ayo belajar!", "com.example.offline", "native_data/icon.png");
    }
    // An ad with all five members as texts. The icon and the impression address point at the
    // loopback server, where requests can be counted; the click address is only ever looked for in
    // the trace. On the ribbon the advertiser becomes the first line and the title the second.
    std::string goodAd() {
        return item(R"("creative_url": ")" + server.url("/icon.png") + R"(", "imp_url": ")" +
                    server.url("/imp") +
                    R"(", "click_url": "https://advertiser.example/go", "title": "Mainan edukatif",
                    "displayed_advertiser": "Toko Mainan")");
    }
    // The service as launch leaves it, without its timer thread (tests drive the cycle).
    void readyService() {
        // Gives the 61 tick refresh time that a launch has, so tests that set _timer by hand
        // compare against the same limit.
        NativeAds::setRefreshRate(60);
        // Written directly because initWithAdspotID would also start the ticking and the host's
        // fetch. The server matches on the path alone, so a route for "/ad" also answers this
        // address with its query.
        NativeAds::_nativeURL = server.url("/ad?adspot_id=x");
        NativeAds::reset();
    }
    // The service as launch leaves it, from its start values (for one row of a table).
    void freshService() {
        // The offline texts are given again after this reset, since the call in SetUp came before
        // it and later checks compare the ribbon with them.
        NativeAds::resetForTests();
        NativeAds::setOfflineData("Kelvara", "Ayo belajar!", "com.example.offline", "native_data/icon.png");
        readyService();
    }
    // One request cycle to its outcome.
    void cycle(double limitSeconds = 5) {
        // Answers are handled on the main thread, so nothing finishes unless it is pumped.
        // _onProgress falls on success and on failure alike, so callers must check isOfflineMode
        // for which it was. A timeout here fails the test but returns only from this helper, and
        // the caller's next lines still run.
        NativeAds::downloadAds();
        ASSERT_TRUE(pumpUntil([] { return !NativeAds::_onProgress; }, limitSeconds));
    }
    eng::Node* ribbonOn(eng::Node* layer) {
        // The ribbon sits two levels down: a named menu on the layer, and the ribbon inside it.
        // Null means that either is absent, which tests use to show that no ribbon has been built
        // yet.
        eng::Node* menu = layer->getChildByName("nativeadsribbon");
        return menu ? menu->getChildByName("ribbon") : nullptr;
    }
    std::vector<std::string> labelTexts(eng::Node* ribbon) {
        std::vector<std::string> texts;
        // Texts come in child order, the name before the title, so comparing the whole vector
        // checks the order and the number of lines as well as the words. Children that are no
        // labels, such as the icon, are skipped.
        for (const auto& c : ribbon->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(c.get())) texts.push_back(l->getString());
        return texts;
    }
    void buildRibbon(eng::Node* layer, float y = 703) {
        // The last argument becomes the local z order of the menu on the layer. The default y of
        // 703 is a place the ribbon drops to from above.
        NativeAds::createTextAds(layer, 683, y, "fonts/missing.ttf", 25, {127, 30, 2}, {255, 255, 255}, 10);
    }
};

TEST_F(NativeAdsTest, LaunchFetchesThroughTheHostLooksUpTheCountryAndAsksAtTheFifthTick) {
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    // Unlike anything the server sends, so seeing it in _jsonData proves the text came through the
    // host and not from the "/ad" route.
    hostText = "host text";
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    const std::string expected =
        server.url("/ad?adspot_id=kv7Q2mRt9Xa&ad_type=5&audience_id_type=3&os=android&number=1");
    EXPECT_EQ(NativeAds::_nativeURL, expected);
    // Tick 60 after an outcome still only counts; tick 61 sends the next request, as the end of
    // this test shows.
    EXPECT_EQ(NativeAds::_refreshTime, 61);
    // The host's fetch runs on its own thread; its answer arrives on the main thread.
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_jsonData == "host text"; }));
    ASSERT_EQ(hostFetches, std::vector<std::string>{expected});

    // Tick 1 comes without the test advancing the clock. The country lookup is a separate request,
    // so both have to be waited for.
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_timer == 1 && NativeAds::_location == "Indonesia"; }));
    // Each tick is seen before the clock moves again, so a tick that asked for the ad too early
    // would show up in the count below.
    for (int tick = 2; tick <= 4; ++tick) {
        eng::Clock::advance(1);
        ASSERT_TRUE(pumpUntil([tick] { return NativeAds::_timer == tick; }));
    }
    EXPECT_EQ(server.requestCount("/ad"), 0u);
    eng::Clock::advance(1);
    // The fifth tick is not awaited through _timer, because the outcome sets it back to 0 and the
    // value 5 might never be seen. Leaving offline mode is the last sign of a good ad.
    ASSERT_TRUE(pumpUntil([] { return !NativeAds::_offlineMode; }));
    EXPECT_EQ(server.requestCount("/ad"), 1u);
    EXPECT_TRUE(NativeAds::_adsReady);
    EXPECT_TRUE(NativeAds::_nativeLoaded);
    EXPECT_EQ(NativeAds::_timer, 0);
    EXPECT_TRUE(dataExists("adicon3.png")) << "the first icon is number 3";
    EXPECT_EQ(NativeAds::_parsedAdvertiserName, "Toko Mainan");
    // Storing an icon leads to a country lookup only while the country is unknown. Here it was
    // known from the first tick, so the count stays at one.
    EXPECT_EQ(server.requestCount("/json/"), 1u) << "the country is known: no second lookup";

    // A new ad 61 ticks after the outcome.
    for (int tick = 1; tick <= 60; ++tick) {
        eng::Clock::advance(1);
        ASSERT_TRUE(pumpUntil([tick] { return NativeAds::_timer == tick; }));
    }
    EXPECT_EQ(server.requestCount("/ad"), 1u);
    eng::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([this] { return server.requestCount("/ad") == 2; }));
}

TEST_F(NativeAdsTest, AFailingFirstRequestIsRepeatedEveryFiveTicks) {
    server.route("/ad", support::HttpResponse::withStatus(404));
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_timer == 1; }));
    // One tick has passed, so four more make five. They are not awaited one by one, since only the
    // outcome of the request matters here.
    for (int i = 0; i < 4; ++i) eng::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_adsReady && !NativeAds::_onProgress; }));
    EXPECT_EQ(server.requestCount("/ad"), 1u);
    // _adsReady means that an outcome exists, not that the network gave an ad: here it is true
    // together with offline mode. _nativeLoaded stays false because a 404 brings no response, and
    // that is what keeps the short retry in force.
    EXPECT_TRUE(NativeAds::_offlineMode);
    EXPECT_TRUE(NativeAds::_hasRegistered);
    EXPECT_FALSE(NativeAds::_nativeLoaded);
    EXPECT_EQ(NativeAds::_timer, 0);

    // With no response yet the wait is 5 ticks, not 61: the count stays at 1 through ticks 1 to 4
    // and becomes 2 at tick 5.
    for (int tick = 1; tick <= 4; ++tick) {
        eng::Clock::advance(1);
        ASSERT_TRUE(pumpUntil([tick] { return NativeAds::_timer == tick; }));
    }
    EXPECT_EQ(server.requestCount("/ad"), 1u);
    eng::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([this] { return server.requestCount("/ad") == 2; }));
}

TEST_F(NativeAdsTest, ResponsesThatAreNoAdFallBackOffline) {
    const std::string hostAd = goodAd();
    // What the server sends, what the host's fetch left behind, and whether an ad comes out of the
    // two. The host's text matters only for the very short body; longer bodies are judged on their
    // own, even when they turn out to be no JSON.
    struct Case {
        std::string body;
        std::string host;
        bool online;
    };
    const Case cases[] = {
        {goodAd(), "", true},
        {"{\"items\": [1]}", hostAd, true},  // 14 characters: the host's text is parsed instead
        {"{\"items\": [1]}", "{\"items\":[]}", false},
        {"not json, but long enough", "", false},
        {R"({"other": "member only"})", "", false},
        {R"({"items": [], "pad": "long"})", "", false},
        {R"({"items": {"title": "not a list"}})", "", false},
        {R"([{"title": "a root that is a list"}])", "", false},
        {R"({"items": ["an item that is no object"]})", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        NativeAds::resetForTests();
        // The response is stored in this file on its way in, so a copy from the case before must
        // not be there to be read as this one's.
        std::filesystem::remove(root / "data" / "ad.json");
        readyService();
        server.route("/ad", support::HttpResponse::ok(c.body));
        // Puts the host's text where a launch leaves it, and in the host's own answer too, so both
        // sources agree for the case.
        NativeAds::_jsonData = c.host;
        hostText = c.host;
        cycle();
        EXPECT_EQ(NativeAds::isOfflineMode(), !c.online);
        EXPECT_TRUE(NativeAds::_adsReady);
        // True in every row, the unusable ones included: it records that a response arrived, not
        // that it held an ad. After the 404 in the test above it stays false.
        EXPECT_TRUE(NativeAds::_nativeLoaded);
        EXPECT_EQ(NativeAds::_hasRegistered, !c.online);
        if (!c.online) {
            EXPECT_TRUE(NativeAds::_parsedTitle.empty());
        }
    }
}

TEST_F(NativeAdsTest, MissingOrUntypedMembersAreReportedAndStopLocationLookups) {
    readyService();
    // imp_url is left out and title is a number, so one member of each kind is wrong while the
    // other three are good texts. The ad must be refused as a whole.
    server.route("/ad", support::HttpResponse::ok(item(R"("creative_url": "http://127.0.0.1:1/i.png",
        "click_url": "https://advertiser.example/go", "title": 42, "displayed_advertiser": "Toko")")));
    cycle();
    EXPECT_TRUE(NativeAds::isOfflineMode());
    // A marker in place of a country. Because it is not empty, no more lookups follow, and
    // isIndonesia answers no for it.
    EXPECT_EQ(NativeAds::_location, "IGNORE_LOCATION");
    // The advertiser was a valid text in the response, yet it is not kept: one bad member discards
    // the good ones too.
    EXPECT_TRUE(NativeAds::_parsedAdvertiserName.empty());
    ASSERT_EQ(loggedActions.size(), 1u);
    // One report names both bad members, each followed by a full stop and a space, rather than one
    // report for each.
    EXPECT_EQ(loggedActions[0], "PERINGATAN|Native_Key invalid : imp_url. title. ");
    EXPECT_EQ(server.requestCount("/icon.png"), 0u);
}

TEST_F(NativeAdsTest, IconPicturesRotateThroughThreeNumberedFiles) {
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    // The first icon is number 3, and storing number n removes number n - 3. So the first cycle
    // clears file 0, even one left by an earlier run.
    writeData("adicon0.png", "older run");
    cycle();
    EXPECT_FALSE(dataExists("adicon0.png"));
    EXPECT_TRUE(dataExists("adicon3.png"));
    // These two cycles store numbers 4 and 5. File 3 is still in the window of three, so ribbons
    // that show it keep their picture.
    cycle();
    cycle();
    EXPECT_TRUE(dataExists("adicon3.png"));
    // The fourth cycle stores number 6 and removes 6 - 3 = 3, leaving 4, 5 and 6.
    cycle();
    EXPECT_EQ(NativeAds::_refreshCounter, 6);
    EXPECT_FALSE(dataExists("adicon3.png"));
    for (const char* f : {"adicon4.png", "adicon5.png", "adicon6.png"}) EXPECT_TRUE(dataExists(f)) << f;
}

TEST_F(NativeAdsTest, AFailedIconGivesTheOfflineAdWithNothingToReport) {
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    // The ad itself is good and only its picture fails. An ad goes online after its icon has been
    // stored, so this is enough to bring the offline one.
    server.route("/icon.png", support::HttpResponse::withStatus(500));
    cycle();
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_TRUE(NativeAds::_adsReady);
    EXPECT_TRUE(NativeAds::_hasRegistered);
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    // The response did carry an impression address, but the ribbon shows the built-in ad, so
    // reporting it would count an ad nobody saw.
    EXPECT_EQ(served("/imp"), 0u);
}

TEST_F(NativeAdsTest, TheCountryComesFromTheLocationServiceWhenItIsJson) {
    struct Case {
        std::string body;
        std::string location;
    };
    // A country that is a text is taken. JSON without such a member is kept whole as the location,
    // as in the second and third rows, and a body that is no JSON gives an empty one.
    const Case cases[] = {
        {R"({"country": "Malaysia"})", "Malaysia"},
        {R"({"city": "Bandung"})", R"({"city": "Bandung"})"},
        {R"({"country": 62})", R"({"country": 62})"},
        {"<html>not json</html>", ""},
    };
    for (const auto& c : cases) {
        NativeAds::resetForTests();
        readyService();
        server.route("/json/", support::HttpResponse::ok(c.body));
        // Not a value any case expects: the wait below ends only when this case's answer is in,
        // never early on a value left from before (a late answer would then land after "kept").
        NativeAds::_location = "before";
        NativeAds::downloadLocation();
        // The server's count runs on across the cases, so after the first case it is the marker
        // value, and not the count, that makes this wait for the new answer.
        ASSERT_TRUE(pumpUntil([&] {
            return server.requestCount("/json/") > 0 && NativeAds::_location == c.location;
        })) << c.body
            << " gave " << NativeAds::_location;
        server.route("/json/", support::HttpResponse::withStatus(404));
        NativeAds::_location = "kept";
        NativeAds::downloadLocation();
        // A failed lookup leaves nothing to wait for, so the answer is simply given time to arrive
        // and be ignored.
        pumpFor(0.1);
        EXPECT_EQ(NativeAds::_location, "kept") << "a failed lookup changes nothing";
    }
}

TEST_F(NativeAdsTest, IsIndonesiaTrustsTheHostFirstAndRemembersAYes) {
    struct Case {
        const char* country;
        const char* location;
        bool answer;
    };
    // A country from the host decides alone, even against the location in the second row. The
    // location is asked only when the host gives an empty text. The comparison is exact, so
    // "indonesia" in small letters is a no.
    const Case cases[] = {
        {"Indonesia", "", true},        {"Malaysia", "Indonesia", false}, {"", "Indonesia", true},
        {"", "IGNORE_LOCATION", false}, {"indonesia", "", false},
    };
    for (const auto& c : cases) {
        // A yes is remembered, so without clearing it the first row would answer for all the later
        // ones.
        NativeAds::_isIndonesia = false;
        country = c.country;
        NativeAds::_location = c.location;
        EXPECT_EQ(NativeAds::isIndonesia(), c.answer) << c.country << "/" << c.location;
    }
    country = "Indonesia";
    ASSERT_TRUE(NativeAds::isIndonesia());
    country = "Singapore";
    EXPECT_TRUE(NativeAds::isIndonesia()) << "a yes is kept for the rest of the run";
}

TEST_F(NativeAdsTest, PressedColourLightensDarkAndDarkensBrightChannels) {
    struct Case {
        eng::Color3B in, out;
    };
    // The step is 40 and the direction is chosen for the whole colour: a red of 100 goes down to
    // 60 beside a green of 220, but up to 140 in a plain grey. Results stop at the end of the
    // range, so 250 + 40 gives 255.
    const Case cases[] = {
        {{255, 255, 255}, {215, 215, 215}}, {{10, 100, 250}, {50, 140, 255}},
        {{100, 220, 100}, {60, 180, 60}},   {{100, 100, 100}, {140, 140, 140}},
        {{0, 0, 0}, {40, 40, 40}},
    };
    for (const auto& c : cases) {
        const auto got = NativeAds::pressedColor(c.in);
        EXPECT_EQ(got, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << " gave "
                              << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // The sprites carry no picture; only the tint matters. The pressed image has to get the
    // derived colour, 255 - 40 = 215 on each channel.
    auto button = NativeAds::createButton({255, 255, 255}, eng::Sprite::create(), eng::Sprite::create());
    EXPECT_EQ(button->getSelectedImage()->getColor(), (eng::Color3B{215, 215, 215}));
}

TEST_F(NativeAdsTest, RibbonDropsFromTheEdgeNearestItsPlace) {
    struct Case {
        float y;
        int tag;
        float start, away;
    };
    // From y = 100 up, the ribbon has tag 1, starts 120 above its place and leaves the same way:
    // 703 + 120 = 823. Below 100 it has tag 2 and starts 120 under it, 99 - 120 = -21, but leaves
    // much further down, to 99 - 1120 = -1021.
    const Case cases[] = {{100, 1, 220, 220}, {99, 2, -21, 99 - 1120}, {703, 1, 823, 823}};
    // No request is made: a service that is merely ready already builds a ribbon, with the offline
    // ad.
    readyService();
    for (const auto& c : cases) {
        auto layer = eng::Layer::create();
        buildRibbon(layer.get(), c.y);
        eng::Node* ribbon = ribbonOn(layer.get());
        ASSERT_NE(ribbon, nullptr) << c.y;
        EXPECT_EQ(ribbon->getTag(), c.tag) << c.y;
        EXPECT_FLOAT_EQ(ribbon->getPositionY(), c.start) << c.y;
        EXPECT_FLOAT_EQ(ribbon->getScale(), 0.85f) << c.y;
        // Long enough for the drop to end, so the ribbon must be at rest on its place. The 0.7
        // seconds after removeAds do the same for the way out.
        runFrames(0.8f);
        EXPECT_NEAR(ribbon->getPositionY(), c.y, 1e-3) << c.y;
        NativeAds::removeAds();
        runFrames(0.7f);
        EXPECT_NEAR(ribbon->getPositionY(), c.away, 1e-3) << c.y;
        EXPECT_EQ(ribbonOn(layer.get()), ribbon) << "the ribbon stays on its layer";
    }
}

TEST_F(NativeAdsTest, OneRibbonPerLayerEvenAfterItWasSentAway) {
    readyService();
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    // Finds the menu by its name and adds nothing. After removeAds the menu is still on the layer,
    // only moved out of sight, so the third call adds nothing either and the layer keeps its
    // single child.
    buildRibbon(layer.get());
    NativeAds::removeAds();
    buildRibbon(layer.get());
    EXPECT_EQ(layer->getChildren().size(), 1u);
    EXPECT_EQ(layer->getChildByName("nativeadsribbon")->getLocalZOrder(), 10);
}

TEST_F(NativeAdsTest, OfflineRibbonShowsTheBuiltInAdAndOpensItsStorePage) {
    readyService();
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    // The ribbon is itself the menu item, so activate stands for a tap on it.
    auto* ribbon = dynamic_cast<eng::MenuItem*>(ribbonOn(layer.get()));
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(labelTexts(ribbon), (std::vector<std::string>{"Kelvara", "Ayo belajar!"}));
    ribbon->activate();
    // The offline ad goes through the host's store page call with the package name given in SetUp.
    // No web address is opened for it.
    EXPECT_EQ(storePages, std::vector<std::string>{"com.example.offline"});
    EXPECT_TRUE(trace.events("url").empty());
    EXPECT_EQ(served("/imp"), 0u) << "offline ads report nothing";
}

TEST_F(NativeAdsTest, OnlineRibbonReportsOnceAndKeepsItsAddressAfterARefresh) {
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    cycle();
    ASSERT_FALSE(NativeAds::isOfflineMode());
    auto first = eng::Layer::create();
    auto second = eng::Layer::create();
    buildRibbon(first.get());
    // The same ad on a second layer. The impression belongs to the ad and not to the ribbon, so
    // the count below stays at 1.
    buildRibbon(second.get());
    EXPECT_EQ(labelTexts(ribbonOn(first.get())),
              (std::vector<std::string>{"Toko Mainan", "Mainan edukatif"}));
    EXPECT_EQ(served("/imp"), 1u);
    runFrames(1.4f);
    eng::Node* icon = nullptr;
    // Building the second ribbon stopped the first one's drop: look at the second.
    for (const auto& c : ribbonOn(second.get())->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get());
            s && s->frameName().find("adicon3") != std::string::npos)
            icon = s;
    ASSERT_NE(icon, nullptr);
    // The served picture is 300 wide, so this scale makes it 300 × 0.265 = 79.5 units. The 1.4
    // seconds of frames before let its animation reach that final size.
    EXPECT_NEAR(icon->getScale(), 0.265f, 1e-4);

    NativeAds::downloadParseFailed();  // a later refresh went offline
    // The tap comes after the service went offline, yet the link of the ad shown on the ribbon
    // must open, not the offline store page. That holds only if the ribbon keeps its own click
    // address instead of reading the service's current state.
    dynamic_cast<eng::MenuItem*>(ribbonOn(first.get()))->activate();
    const auto links = trace.events("url");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(links[0].find("https://advertiser.example/go"), std::string::npos);
    EXPECT_TRUE(storePages.empty());
}

TEST_F(NativeAdsTest, AClickAddressThatIsNoWebAddressIsNeverOpened) {
    readyService();
    // Every member is a text, so the response passes the member check and the ad goes online. The
    // scheme of the click address is what stops the tap, which then opens neither a link nor a
    // store page.
    server.route("/ad",
                 support::HttpResponse::ok(item(R"("creative_url": ")" + server.url("/icon.png") +
                                                R"(", "imp_url": "x", "click_url": "file:///etc/passwd",
                                                       "title": "t", "displayed_advertiser": "a")")));
    cycle();
    ASSERT_FALSE(NativeAds::isOfflineMode());
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    dynamic_cast<eng::MenuItem*>(ribbonOn(layer.get()))->activate();
    EXPECT_TRUE(trace.events("url").empty());
    EXPECT_TRUE(storePages.empty());
}

// The icon is decoded off the main thread: a ribbon built before its pixels arrive has the
// icon's place at its size, and the icon appears on it when they come.
TEST_F(NativeAdsTest, AnIconStillBeingDecodedAppearsOnTheRibbonWhenReady) {
    readyService();
    // The width is exactly the largest side an icon may have, so it is still accepted; one pixel
    // more is refused, as the broken icon test shows.
    server.route("/icon.png", support::HttpResponse::ok(pngBytes(int(NativeAds::kMaxIconSide), 300)));
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    auto layer = eng::Layer::create();
    eng::Node* icon = nullptr;
    {
        // Decoding stands still while this object lives. The cycle runs inside its scope, which
        // shows that the ad goes online without waiting for pixels.
        HeldDecoder held;
        cycle();
        ASSERT_FALSE(NativeAds::isOfflineMode());
        buildRibbon(layer.get());
        for (const auto& c : ribbonOn(layer.get())->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get());
                s && s->frameName().find("adicon3.png") != std::string::npos)
                icon = s;
        ASSERT_NE(icon, nullptr) << "the online ribbon, with the icon's place";
        // The size is right although nothing has been decoded, so the layout does not jump when
        // the picture comes.
        EXPECT_FLOAT_EQ(icon->getContentSize().width, float(NativeAds::kMaxIconSide));
        runFrames(1.4f);
        EXPECT_EQ(picturesDrawn(icon), 0u) << "not decoded on the main thread";
    }
    // Leaving the block let the decoder go on. The layer was made outside it, so the icon pointer
    // is still valid, and the same sprite gets the picture without the ribbon being built again.
    ASSERT_TRUE(pumpUntil([&] { return picturesDrawn(icon) == 1; }));
    EXPECT_EQ(labelTexts(ribbonOn(layer.get())),
              (std::vector<std::string>{"Toko Mainan", "Mainan edukatif"}));
}

// A ribbon trusts the check the icon passed on its way in and reads no icon file: an icon spoilt
// on disk afterwards (same size, same time, so its decoded frame stays) is still shown.
TEST_F(NativeAdsTest, ARibbonBuildReadsNoIconFile) {
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    cycle();
    ASSERT_FALSE(NativeAds::isOfflineMode());
    // The order matters: first the decoder finishes its work, then the main thread takes over the
    // results. Otherwise the file could be spoilt while its picture was still on the way.
    eng::PictureDecoder::waitIdle();
    eng::main_thread::drain();
    const std::filesystem::path file = root / "data" / "adicon3.png";
    const auto size = std::filesystem::file_size(file);
    const auto time = std::filesystem::last_write_time(file);
    // Opening with the in flag keeps the file from being emptied, so the bytes are overwritten in
    // place and the size stays. The stream is a temporary and closes at the end of this statement;
    // only then can the old time be put back without a later write changing it.
    std::ofstream(file, std::ios::binary | std::ios::in) << std::string(size, '\xFF');
    std::filesystem::last_write_time(file, time);
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    EXPECT_EQ(labelTexts(ribbonOn(layer.get())),
              (std::vector<std::string>{"Toko Mainan", "Mainan edukatif"}));
    EXPECT_FALSE(NativeAds::isOfflineMode());
}

TEST_F(NativeAdsTest, AnIconFileGoneWhenTheRibbonIsBuiltGivesTheOfflineRibbon) {
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    cycle();
    // The ad is online when its file vanishes. The build notices that the file is gone, though it
    // would not notice changed contents, and turns the service itself offline as well as the
    // ribbon.
    std::filesystem::remove(root / "data" / "adicon3.png");
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    EXPECT_EQ(labelTexts(ribbonOn(layer.get())), (std::vector<std::string>{"Kelvara", "Ayo belajar!"}));
    EXPECT_TRUE(NativeAds::isOfflineMode());
}

TEST_F(NativeAdsTest, ARequestOutlastingTheRefreshDelaysTheRibbonUntilAnOutcome) {
    readyService();
    support::HttpResponse silent;
    silent.mode = support::HttpResponse::Mode::NeverAnswer;
    server.route("/ad", silent);
    // Called directly because cycle would wait for an outcome that this server never gives. Once
    // the request has been seen at the server, it is surely under way.
    NativeAds::downloadAds();
    ASSERT_TRUE(server.waitForRequests(1, 5));
    // 70 is past the refresh time of 61, so the ad counts as due for renewal and the ribbon waits
    // for the outcome instead of being built at once.
    NativeAds::_timer = 70;  // ticks have gone past the refresh time
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    EXPECT_EQ(ribbonOn(layer.get()), nullptr);
    // Time enough for the waiting ribbon to try again, which must neither build it nor send a
    // second request.
    runFrames(2.1f);
    EXPECT_EQ(ribbonOn(layer.get()), nullptr);
    EXPECT_EQ(server.requestCount("/ad"), 1u) << "a request under way is not repeated";

    server.stop();  // the connection drops: the request fails
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_adsReady; }));
    // Nothing calls buildRibbon again: the first call is still waiting and builds the ribbon, now
    // the offline one, by itself within this time.
    runFrames(1.1f);
    EXPECT_NE(ribbonOn(layer.get()), nullptr);
}

TEST_F(NativeAdsTest, ScreensPlaceTheRibbonThroughTheCoreHook) {
    server.route("/ad", support::HttpResponse::withStatus(404));
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    auto layer = eng::Layer::create();
    // Runs straight after launch, before any tick is pumped, so the screen gets the offline ribbon
    // at once.
    CustomVar::addNativeAds(layer.get());
    eng::Node* ribbon = ribbonOn(layer.get());
    ASSERT_NE(ribbon, nullptr);
    // 512 + 171 = 683, the same x that the other tests use. The y is 703 + 120 = 823, the start of
    // the drop, as no frame has run yet.
    EXPECT_FLOAT_EQ(ribbon->getPositionX(), 512 + 171);
    EXPECT_FLOAT_EQ(ribbon->getPositionY(), 703 + 120);
}

TEST_F(NativeAdsTest, IconAdPopsInOncePerLayerAndShrinksAwayOnRemoval) {
    readyService();
    auto layer = eng::Layer::create();
    NativeAds::createIconAds(layer.get(), 200, 300, 5);
    // The second call finds the first icon ad by name and adds nothing, the same rule as for the
    // ribbon.
    NativeAds::createIconAds(layer.get(), 200, 300, 5);
    ASSERT_EQ(layer->getChildren().size(), 1u);
    eng::Node* panel = layer->getChildByName("nativeadsicon")->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    // The panel starts at scale 0, reaches 1 within 0.3 seconds, and removal takes it back to 0
    // while it stays on the layer.
    EXPECT_FLOAT_EQ(panel->getScale(), 0);
    runFrames(0.3f);
    EXPECT_NEAR(panel->getScale(), 1, 1e-3);
    NativeAds::removeAds();
    runFrames(0.7f);
    EXPECT_NEAR(panel->getScale(), 0, 1e-3);
}

// --- malformed answers ---------------------------------------------------------------------------

// An ad response that arrives broken, huge or cut off gives the offline ad with nothing of it kept,
// and the next good response brings the ad online with its texts on the ribbon.
TEST_F(NativeAdsTest, ABrokenResponseFallsBackOfflineAndTheNextGoodOneComesOnline) {
    const std::string good = goodAd();
    auto cut = support::HttpResponse::ok(good);
    // The connection ends inside the body, so the download itself fails. The truncated rows
    // differ: their shorter body is delivered complete and only its JSON is broken.
    cut.mode = support::HttpResponse::Mode::DropMidBody;
    struct Case {
        const char* what;
        support::HttpResponse answer;
        bool online;
        bool arrives;  // the whole answer is stored (within its byte limit)
    };
    // Leaves the padded response just under the limit. The wrapper adds 9 characters before the
    // padding and 2 after it, and the ad loses its opening brace, so the total is the limit - 100
    // + 10, or 90 bytes to spare.
    const std::string nearLimit(NativeAds::kMaxResponseBytes - good.size() - 100, 'x');
    const Case cases[] = {
        {"truncated in the first item", support::HttpResponse::ok(good.substr(0, good.size() / 2)), false,
         true},
        {"truncated before the last brace", support::HttpResponse::ok(good.substr(0, good.size() - 1)), false,
         true},
        {"cut off mid-body", cut, false, false},
        {"ten megabytes of noise", support::HttpResponse::ok(std::string(10 * 1024 * 1024, '"')), false,
         false},
        {"ten megabytes of nested lists",
         support::HttpResponse::ok(R"({"items": )" + std::string(10 * 1024 * 1024, '[')), false, false},
        {"ten megabytes around a good ad",
         support::HttpResponse::ok(R"({"pad": ")" + std::string(10 * 1024 * 1024, 'x') + "\"," +
                                   good.substr(1)),
         false, false},
        {"padding within the limit around a good ad",
         support::HttpResponse::ok(R"({"pad": ")" + nearLimit + "\"," + good.substr(1)), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshService();
        std::filesystem::remove(root / "data" / "ad.json");
        server.route("/ad", c.answer);
        cycle(60);  // ten megabytes take a while under a sanitizer
        EXPECT_EQ(NativeAds::isOfflineMode(), !c.online);
        EXPECT_TRUE(NativeAds::_adsReady);
        // Follows the delivery and not the content: a response with broken JSON did arrive, while
        // one that was cut off or over the limit never counts as loaded.
        EXPECT_EQ(NativeAds::_nativeLoaded, c.arrives);
        EXPECT_EQ(dataExists("ad.json"), c.arrives) << "nothing past the limit is stored";
        // Must hold for the padded good ad as well, whose text was almost as long as the limit
        // allows.
        EXPECT_LT(NativeAds::_jsonData.size(), 100u) << "the response is not kept once read";
        if (!c.online) {
            EXPECT_TRUE(NativeAds::_parsedTitle.empty());
        }

        server.route("/ad", support::HttpResponse::ok(good));
        NativeAds::_timer = 0;
        // Runs on the state the bad response left, without a reset, so it shows that nothing of
        // the failure sticks.
        cycle();
        ASSERT_FALSE(NativeAds::isOfflineMode());
        auto layer = eng::Layer::create();
        buildRibbon(layer.get());
        EXPECT_EQ(labelTexts(ribbonOn(layer.get())),
                  (std::vector<std::string>{"Toko Mainan", "Mainan edukatif"}));
    }
}

// An icon that is cut off gives the offline ad; one that is no PNG is an online ad with an empty
// icon: either way the ribbon is built, and the next good icon brings the picture.
TEST_F(NativeAdsTest, ABrokenIconLeavesTheRibbonStandingAndTheNextCycleRecovers) {
    ASSERT_FALSE(eng::AssetCheck::strict()) << "a bad download must never stop the game";
    const std::string png = pngBytes(300, 300);
    auto cut = support::HttpResponse::ok(png);
    cut.mode = support::HttpResponse::Mode::DropMidBody;
    struct Case {
        const char* what;
        support::HttpResponse answer;
        bool online;
        std::vector<std::string> texts;
    };
    // In every row the icon is refused, so the whole ad is given up and the built-in texts appear.
    // One side over the limit is enough: the third picture is only 4 pixels high. Half a PNG still
    // starts like a real one, so the check must look past its beginning.
    const Case cases[] = {
        {"cut off mid-body", cut, false, {"Kelvara", "Ayo belajar!"}},
        {"a web page", support::HttpResponse::ok("<html>gone</html>"), false, {"Kelvara", "Ayo belajar!"}},
        {"a picture too large for an icon",
         support::HttpResponse::ok(pngBytes(int(NativeAds::kMaxIconSide) + 1, 4)),
         false,
         {"Kelvara", "Ayo belajar!"}},
        {"half a PNG",
         support::HttpResponse::ok(png.substr(0, png.size() / 2)),
         false,
         {"Kelvara", "Ayo belajar!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshService();
        server.route("/ad", support::HttpResponse::ok(goodAd()));
        server.route("/icon.png", c.answer);
        cycle();
        EXPECT_EQ(NativeAds::isOfflineMode(), !c.online);
        // A refused icon leaves no file under the current number, so a later ribbon cannot pick it
        // up.
        EXPECT_EQ(dataExists(NativeAds::iconFileName(NativeAds::_refreshCounter)), c.online);
        auto layer = eng::Layer::create();
        buildRibbon(layer.get());
        eng::Node* ribbon = ribbonOn(layer.get());
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(labelTexts(ribbon), c.texts);
        // Takes the offline ribbon through its full drop and removal, to show that a refused icon
        // does not disturb either.
        runFrames(1.5f);
        NativeAds::removeAds();
        runFrames(0.7f);

        server.route("/icon.png", support::HttpResponse::ok(png));
        // No reset comes before this cycle: recovery has to work from the state after the failure.
        cycle();
        ASSERT_FALSE(NativeAds::isOfflineMode());
        auto next = eng::Layer::create();
        buildRibbon(next.get());
        bool iconShown = false;
        // The sprite must carry the file name of the current number and the 300 pixel width of the
        // good picture, so neither an older icon nor the offline one can pass for it.
        for (const auto& child : ribbonOn(next.get())->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child.get());
                s &&
                s->frameName().find(NativeAds::iconFileName(NativeAds::_refreshCounter)) != std::string::npos)
                iconShown = s->getContentSize().width == 300;
        EXPECT_TRUE(iconShown);
    }
}

// A location answer that is broken or cut off leaves the country unknown, and the lookup is made
// again after the next stored icon.
TEST_F(NativeAdsTest, ABrokenLocationIsLookedUpAgainAfterTheNextIcon) {
    auto cut = support::HttpResponse::ok(R"({"country": "Indonesia", "city": "Bandung"})");
    cut.mode = support::HttpResponse::Mode::DropMidBody;
    struct Case {
        const char* what;
        support::HttpResponse answer;
    };
    const Case cases[] = {
        {"truncated", support::HttpResponse::ok(R"({"country": "Indon)")},
        {"cut off mid-body", cut},
        {"ten megabytes of nested lists", support::HttpResponse::ok(std::string(10 * 1024 * 1024, '['))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshService();
        std::filesystem::remove(root / "data" / "location.json");
        server.route("/json/", c.answer);
        // The count is not cleared between cases, so each one waits for one request more than
        // there were.
        const size_t before = server.requestCount("/json/");
        NativeAds::downloadLocation();
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/json/") == before + 1; }));
        // The request has reached the server, but its answer may still be on the way. A broken
        // answer leaves the location at its empty start value, so there is no change to wait for.
        pumpFor(0.2);
        EXPECT_EQ(NativeAds::_location, "");

        server.route("/json/", support::HttpResponse::ok(R"({"country": "Indonesia"})"));
        server.route("/ad", support::HttpResponse::ok(goodAd()));
        // A stored icon with the country still empty starts a new lookup. That lookup ends on its
        // own, perhaps after the cycle's outcome, so the country is awaited separately.
        cycle();
        ASSERT_TRUE(pumpUntil([] { return NativeAds::_location == "Indonesia"; }));
    }
}

// On the timer, as launched: a first response cut off mid-body counts as no response yet, so the
// request is repeated five ticks later and the good answer brings the ad online.
TEST_F(NativeAdsTest, AFirstResponseCutOffIsAskedForAgainFiveTicksLater) {
    // Held by a shared pointer that the handler copies, so it stays alive as long as the route
    // does, and atomic because the handler need not run on the test's thread.
    auto calls = std::make_shared<std::atomic<int>>(0);
    const std::string good = goodAd();
    server.route("/ad", [calls, good](const support::HttpRequest&) {
        auto answer = support::HttpResponse::ok(good);
        // The first call sees 0 and drops the connection; later calls see 1 or more and send the
        // whole ad.
        if ((*calls)++ == 0) answer.mode = support::HttpResponse::Mode::DropMidBody;
        return answer;
    });
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_timer == 1; }));
    // Ticks 2 to 5; the first request goes out on the fifth.
    for (int i = 0; i < 4; ++i) eng::Clock::advance(1);
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_adsReady && !NativeAds::_onProgress; }));
    EXPECT_TRUE(NativeAds::isOfflineMode());
    EXPECT_FALSE(NativeAds::_nativeLoaded) << "no response has arrived";

    for (int tick = 1; tick <= 4; ++tick) {
        eng::Clock::advance(1);
        ASSERT_TRUE(pumpUntil([tick] { return NativeAds::_timer == tick; }));
    }
    EXPECT_EQ(server.requestCount("/ad"), 1u);
    eng::Clock::advance(1);
    // Waits for the outcome and not for the second request, which reaches the server before its
    // answer has been handled.
    ASSERT_TRUE(pumpUntil([] { return !NativeAds::isOfflineMode(); }));
    EXPECT_TRUE(NativeAds::_nativeLoaded);
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    EXPECT_EQ(labelTexts(ribbonOn(layer.get())),
              (std::vector<std::string>{"Toko Mainan", "Mainan edukatif"}));
}

// --- a hostile ad network ------------------------------------------------------------------------

// The host's fetch may block for as long as the network takes: launch and frames never wait for it.
TEST_F(NativeAdsTest, LaunchDoesNotWaitForTheHostsFetch) {
    auto released = std::make_shared<std::atomic<bool>>(false);
    auto waitedOut = std::make_shared<std::atomic<bool>>(false);
    const std::string creative = std::string(HostBridge::kPackagePath) + "wrapper/CreativeWrapper";
    // Puts a fetch that blocks in place of the host's usual one. Name and signature have to match
    // what launch calls, or this one would not be reached.
    HostBridge::registerMethod(
        creative, "getStringFromURL", HostBridge::signature({std::string()}, HostResult::String),
        [released, waitedOut](const HostArgs&) {
            // A server that drips: answers only once the test lets it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // Ends after 3 seconds even if it is never released, so a launch that waited would
            // make the test fail instead of hanging it.
            while (!released->load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Stored before the text is returned, so once the test sees "late text" the flag
            // already holds its final value.
            waitedOut->store(!released->load());
            return HostValue{std::string("late text")};
        });
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    released->store(true);  // only now: had launch waited, the fetch would have run out its time
    ASSERT_TRUE(pumpUntil([] { return NativeAds::_jsonData == "late text"; }));
    EXPECT_FALSE(waitedOut->load()) << "launch returned while the fetch was still under way";
}

// The same through the desktop host's own fetch, against a network that drips its answer a byte at
// a time: launch returns before the answer is in, frames go on while it drips, and it arrives whole.
TEST_F(NativeAdsTest, ADrippingAnswerToTheHostsFetchNeverHoldsLaunchOrFrames) {
    // Replaces the canned host answer used elsewhere with a fetch that really goes over the
    // network to the loopback server.
    DesktopHost::install();
    auto drip = support::HttpResponse::ok("dripped text");
    drip.mode = support::HttpResponse::Mode::Drip;
    // "dripped text" has 12 bytes, so the answer takes about 12 × 0.05 = 0.6 seconds, far longer
    // than a launch should last.
    drip.dripSeconds = 0.05;
    server.route("/ad", drip);
    NativeAds::initWithAdspotID("kv7Q2mRt9Xa");
    EXPECT_TRUE(NativeAds::_jsonData.empty()) << "launch waited for the answer";
    int frames = 0;
    ASSERT_TRUE(pumpUntil([&] {
        // The frame runs inside the condition, so frames and main thread work take turns, as they
        // do in the game.
        runFrames(1.0f / 60);
        ++frames;
        return NativeAds::_jsonData == "dripped text";
    }));
    EXPECT_GT(frames, 1) << "frames went on while the answer dripped";
    EXPECT_EQ(server.requestCount("/ad"), 1u) << "the host's fetch, not yet the ad download";
}

TEST_F(NativeAdsTest, HugeLabelsAreCutToTheirLimitKeepingValidText) {
    // Within the response's byte limit, far past what a label may hold.
    const std::string huge(20 * 1024, 'A');
    // Broken UTF-8 in the advertiser's name, a character of three bytes at the cut in the title.
    std::string title = std::string(NativeAds::kMaxLabelChars - 1, 'b') + "\xE2\x82\xAC" + huge;
    // The title has kMaxLabelChars - 1 one-byte characters and then one of three bytes, so its
    // last allowed character crosses the place where a cut by bytes would fall. The name holds a
    // byte that is never valid in UTF-8.
    const std::string ad =
        item(R"("creative_url": ")" + server.url("/icon.png") + R"(", "imp_url": ")" + server.url("/imp") +
             R"(", "click_url": "https://advertiser.example/go", "title": ")" + title +
             R"(", "displayed_advertiser": "X)" + "\xff" + huge + "\"");
    readyService();
    server.route("/ad", support::HttpResponse::ok(ad));
    cycle();
    ASSERT_FALSE(NativeAds::isOfflineMode());
    auto layer = eng::Layer::create();
    buildRibbon(layer.get());
    const auto texts = labelTexts(ribbonOn(layer.get()));
    ASSERT_EQ(texts.size(), 2u);
    // The limit counts characters, not bytes. The X, the replacement for the bad byte and
    // kMaxLabelChars - 2 letters fill it exactly, and the ellipsis comes on top.
    EXPECT_EQ(texts[0], "X\xEF\xBF\xBD" + std::string(NativeAds::kMaxLabelChars - 2, 'A') + "\xE2\x80\xA6");
    // The three-byte character is kept whole as the last one allowed, again followed by the
    // ellipsis.
    EXPECT_EQ(texts[1], std::string(NativeAds::kMaxLabelChars - 1, 'b') + "\xE2\x82\xAC\xE2\x80\xA6");

    // Past the byte limit (the 400 KB of the old failure) the answer is never read at all.
    NativeAds::removeAds();
    server.route("/ad", support::HttpResponse::ok(R"({"pad": ")" + std::string(400 * 1024, 'p') + "\"," +
                                                  ad.substr(1)));
    cycle();
    EXPECT_TRUE(NativeAds::isOfflineMode());
    // The service held a valid title from the first cycle, so this also shows that a refused
    // answer clears what was parsed before.
    EXPECT_TRUE(NativeAds::_parsedTitle.empty());
}

// What a server sends for the two lines, drawn in a real font: each stays one line inside the
// ribbon's text column, invalid bytes shown as replacement characters and the rest cut with an
// ellipsis, so the name never wraps and pushes the title out of the ribbon.
TEST_F(NativeAdsTest, TheRibbonsLinesStayOneLineInsideTheRibbonWhateverTheServerSends) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string words = "Toko Mainan Edukatif Anak Indonesia Terbaik Sepanjang Masa Dan Selamanya";
    struct Case {
        std::string name, title;
    };
    // The rows strain the line in different ways: many words, a replacement character for each bad
    // byte, and line breaks or a single word with no space to break at. The doubled backslashes
    // reach the parser as JSON escapes and become real line breaks in the text.
    const Case cases[] = {
        {words, "Mainan"},                                         // a long name that would wrap
        {std::string(NativeAds::kMaxLabelChars, '\xff'), words},   // nothing but broken bytes
        {"Toko\\nMainan\\r\\nAnak", "W" + std::string(200, 'W')},  // line breaks (JSON escapes); one word
    };
    for (const Case& c : cases) {
        const std::string ad =
            item(R"("creative_url": ")" + server.url("/icon.png") + R"(", "imp_url": ")" +
                 server.url("/imp") + R"(", "click_url": "https://advertiser.example/go", "title": ")" +
                 c.title + R"(", "displayed_advertiser": ")" + c.name + "\"");
        readyService();
        server.route("/ad", support::HttpResponse::ok(ad));
        cycle();
        ASSERT_FALSE(NativeAds::isOfflineMode()) << c.name;
        auto layer = eng::Layer::create();
        // Same place and colours as buildRibbon, but with a font file that can be loaded, because
        // line counts and widths mean something only with real letters.
        NativeAds::createTextAds(layer.get(), 683, 703, font.c_str(), 25, {127, 30, 2}, {255, 255, 255}, 10);
        std::vector<eng::Label*> lines;
        for (const auto& child : ribbonOn(layer.get())->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(child.get())) lines.push_back(l);
        ASSERT_EQ(lines.size(), 2u);
        for (eng::Label* line : lines) {
            // Stops the test where the font cannot be loaded, before sizes without letters are
            // compared.
            ASSERT_TRUE(line->hasFont());
            EXPECT_EQ(line->getStringNumLines(), 1) << line->getString();
            EXPECT_LE(line->getContentSize().width, NativeAds::kRibbonLineWidth) << line->getString();
            EXPECT_EQ(line->getString().find('\n'), std::string::npos);
        }
        const float nameHeight = lines[0]->getContentSize().height;
        // The title's distance follows from the measured height of the name plus 3 units. If the
        // name wrapped to two lines, its height would grow and push the title down.
        EXPECT_NEAR(lines[0]->getPositionY() - lines[1]->getPositionY(), nameHeight + 3, 0.01)
            << "the title one line under the name";
        NativeAds::removeAds();
    }
}

TEST_F(NativeAdsTest, AnswersPastTheirByteLimitsAreRefused) {
    // An icon whose header claims a bomb's size, and a location answer of a megabyte.
    std::string bomb = pngBytes(1, 1);
    // The number 0x4E20, 20000, in the big-endian order that PNG uses.
    const char side[4] = {0, 0, 0x4e, 0x20};
    // In a PNG the width follows 8 signature bytes, 4 of length and 4 of type, so it starts at
    // byte 16, with the height at 20. The picture now claims 20000 × 20000 pixels, about 1.6 GB at
    // four bytes each, in a file of a few bytes, so a limit on the file's size alone would let it
    // through.
    bomb.replace(16, 4, side, 4);
    bomb.replace(20, 4, side, 4);
    server.route("/icon.png", support::HttpResponse::ok(bomb));
    server.route("/json/",
                 support::HttpResponse::ok(R"({"country": ")" + std::string(1024 * 1024, 'I') + "\"}"));
    readyService();
    server.route("/ad", support::HttpResponse::ok(goodAd()));
    cycle();
    EXPECT_TRUE(NativeAds::isOfflineMode()) << "the bomb is never decoded: the offline ad instead";
    EXPECT_FALSE(dataExists(NativeAds::iconFileName(NativeAds::_refreshCounter)));
    NativeAds::downloadLocation();
    ASSERT_TRUE(pumpUntil([this] { return server.requestCount("/json/") == 1; }));
    // A refused answer changes nothing that could be awaited, so it gets a fixed time to arrive.
    // Afterwards neither the location nor its file may exist.
    pumpFor(0.3);
    EXPECT_TRUE(NativeAds::_location.empty());
    EXPECT_FALSE(dataExists("location.json"));
}

// A served icon of any size stands the same size on the ribbon, beside the lines: a small picture
// once showed 20 units wide and a large one would cover the name.
TEST_F(NativeAdsTest, AServedIconOfAnySizeStandsOneSizeBesideTheLines) {
    // Small, equal, large, wide and tall. The longer side is brought to kServedIconSide and the
    // shape is kept, so the 40 × 160 picture ends up a quarter as wide as it is high.
    const std::pair<int, int> sizes[] = {{75, 75}, {300, 300}, {512, 512}, {1024, 300}, {40, 160}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        freshService();
        server.route("/icon.png", support::HttpResponse::ok(pngBytes(w, h)));
        server.route("/ad", support::HttpResponse::ok(goodAd()));
        cycle();
        cycle();  // the icon is stored by the first answer and shown from the next
        ASSERT_FALSE(NativeAds::isOfflineMode());
        auto layer = eng::Layer::create();
        buildRibbon(layer.get());
        // Lets the icon's animation finish, since its box is measured at the final scale.
        runFrames(1.4f);
        eng::Node* ribbon = ribbonOn(layer.get());
        ASSERT_NE(ribbon, nullptr);
        const eng::Sprite* icon = nullptr;
        // Larger than any real position, so the first label always replaces it and the smallest
        // left edge remains.
        float linesStart = 1e9f;
        for (const auto& c : ribbon->getChildren()) {
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get());
                s && s->frameName().find("adicon") != std::string::npos)
                icon = s;
            if (auto* l = dynamic_cast<eng::Label*>(c.get()))
                linesStart = std::min(linesStart, l->getBoundingBox().minX());
        }
        ASSERT_NE(icon, nullptr);
        // This box and those of the labels are all in the ribbon's own space, so they can be
        // compared directly and the ribbon's scale of 0.85 does not enter.
        const eng::Rect box = icon->getBoundingBox();
        EXPECT_NEAR(std::max(box.size.width, box.size.height), NativeAds::kServedIconSide, 0.5);
        EXPECT_LE(box.maxX(), linesStart) << "the icon beside the lines, not over them";
        NativeAds::removeAds();
    }
}

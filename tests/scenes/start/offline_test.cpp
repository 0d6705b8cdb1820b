// The privacy mode: with every address of the build pointed at a loopback server, a walk through
// the menu, the map, a game, the parents' corner, the web pages and the shop sends it nothing;
// the same start online does reach it, so the server would have seen a request.

#include "StartFixture.h"
#include "app/GlobalVar.h"
#include "app/host/DesktopHost.h"
#include "app/settings/Settings.h"
#include "eng/core/Program.h"
#include "eng/director/Director.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/HttpClient.h"
#include "scenes/SceneTable.h"
#include "scenes/parents/WebPageFrame.h"
#include "support/HttpServer.h"

namespace {

class Offline : public Start {
protected:
    void SetUp() override {
        Start::SetUp();
        const std::string base = server.url("");
        std::string json = "{\"maker_domain\": \"127.0.0.1\"";
        for (const char* key : {"cross_promo_base", "native_ad_base", "geolocation_base", "apps_site_base",
                                "store_site_base", "shop_redirect_base", "website", "social_googleplus",
                                "social_facebook", "social_twitter", "social_instagram", "rate_url"})
            json += std::string(", \"") + key + "\": \"" + base + "\"";
        json += ", \"other_app_url\": \"" + base + "/app/\"}";
        ASSERT_TRUE(Settings::overrideFromJson(json));
    }
    void TearDown() override {
        eng::setOffline(false);
        Start::TearDown();
    }
    void show(const char* name) {
        auto make = scenes::factory(name);
        ASSERT_NE(make, nullptr) << name;
        eng::Director::instance().replaceScene(make(), 0);
        h->advance(4);
        h->tap(512, 384);
        h->advance(2);
    }
    // From the start through the menu, every kind of screen and every way a link leaves the game,
    // with time for the native ad's timer to ask again. False if the menu never came or the text
    // fetch answered.
    bool walk() {
        launch(17);
        h->key(6);  // past the first-run notice to the menu
        h->advance(6);
        if (h->runningScene()->screenName() != "SceneMenu") return false;
        for (const char* name : {"SceneMap", "SceneBermain01", "SceneKhususOrangTua", "SceneInfo",
                                 "SceneMore", "SceneTokoOrvik", "ScenePromo", "SceneExit"})
            show(name);
        GlobalVar::jniShowUrl(server.url("/shop"));
        GlobalVar::jniShowRate();
        GlobalVar::jniOpenOtherApps("com.example.other");
        const bool noText = GlobalVar::jniGetStringFromURL(server.url("/ads")).empty();
        h->advance(30);
        eng::HttpClient::waitForIdle();
        return noText;
    }
    support::HttpServer server;
};

}  // namespace

TEST_F(Offline, AWalkThroughTheWholeGameSendsNothing) {
    eng::setOffline(true);
    ASSERT_TRUE(walk());

    EXPECT_TRUE(server.requests().empty()) << server.requests().front().target;
    EXPECT_TRUE(h->trace("url").empty());
    EXPECT_FALSE(std::filesystem::exists(DesktopHost::analyticsPath()));
    // Both web pages said plainly why they show nothing.
    const auto boxes = h->trace("message_box");
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) EXPECT_NE(box.find("\"title\":\"Offline\""), std::string::npos) << box;
}

TEST_F(Offline, TheSameStartOnlineReachesTheServer) {
    launch(17);
    h->key(6);
    h->advance(6);
    eng::HttpClient::waitForIdle();
    EXPECT_TRUE(server.waitForRequests(1, 5));
}

// Without the network library every request fails where it starts: the same walk goes on as it
// does offline, and nothing reaches the server. In a process of its own, since the library is
// opened once per process.
TEST_F(Offline, WithoutTheNetworkLibraryTheGameGoesOnAsOffline) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            eng::net::setCurlLibraryFile("libcurl-absent.so.4");
            const bool walked = walk();
            const bool quiet = server.requests().empty();
            server.stop();
            std::exit(walked && quiet ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "cannot open libcurl-absent.so.4");
}

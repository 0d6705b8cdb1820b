// The privacy mode: with every address of the build pointed at a loopback server, a walk through
// the menu, the map, a game, the parents' corner, the web pages and the shop sends it nothing;
// the same start online does reach it, so the server would have seen a request.

#include "StartFixture.h"
#include "app/GlobalVar.h"
#include "app/host/DesktopHost.h"
#include "app/settings/Settings.h"
#include "eng/core/Program.h"
#include "eng/director/Director.h"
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
    support::HttpServer server;
};

}  // namespace

TEST_F(Offline, AWalkThroughTheWholeGameSendsNothing) {
    eng::setOffline(true);
    launch(17);
    h->key(6);  // past the first-run notice to the menu
    h->advance(6);
    ASSERT_EQ(h->runningScene()->screenName(), "SceneMenu");
    for (const char* name : {"SceneMap", "SceneBermain01", "SceneKhususOrangTua", "SceneInfo", "SceneMore",
                             "SceneTokoOrvik", "ScenePromo", "SceneExit"})
        show(name);
    // Every way a link leaves the game.
    GlobalVar::jniShowUrl(server.url("/shop"));
    GlobalVar::jniShowRate();
    GlobalVar::jniOpenOtherApps("com.example.other");
    EXPECT_EQ(GlobalVar::jniGetStringFromURL(server.url("/ads")), "");
    // The native ad keeps asking on its timer: give it time to try.
    h->advance(30);
    eng::HttpClient::waitForIdle();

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

// From launch to the first screen that takes input: the splash's timeline and packs, the title
// show, the first-run notice or the menu, and the language taking effect.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/launch/AppDelegate.h"
#include "scenes/shell/SceneSplash.h"
#include "support/ScreenFixture.h"

namespace {

struct SceneAsk {
    double t;
    std::string name;
    double fade;
};

class Start : public ::testing::Test {
protected:
    void SetUp() override {
        data = support::freshTestDirectory("start");
        // Every server out of reach: the ad services fail at once, as offline.
        EXPECT_TRUE(support::pointServersAt(support::kNoServer, R"("host_fetch_timeout_s": 1)"));
        support::useDirectories(KELVARA_ASSET_DIR, data);
        // The splash under test loads the packs itself.
        eng::SpriteFrameCache::instance().removeAll();
        GlobalVar::language = 0;
    }
    void TearDown() override {
        h.reset();
        support::closeScreenWorld(data);
    }
    // Runs the program's launch for `seconds` on a record store prepared by `prepare`.
    void launch(double seconds, void (*prepare)() = nullptr) {
        eng::Records::instance().open(data.string());
        if (prepare) prepare();
        h = std::make_unique<eng::Harness>(1024, 768);
        AppDelegate::firstScene = &SceneSplash::scene;
        ASSERT_TRUE(h->launch(app));
        h->advance(seconds);
    }
    std::vector<SceneAsk> scenes() const {
        std::vector<SceneAsk> out;
        for (const auto& line : h->trace("scene")) {
            rapidjson::Document d;
            d.Parse(line.c_str());
            out.push_back({d["t"].GetDouble(), d["name"].GetString(), d["fade"].GetDouble()});
        }
        return out;
    }

    std::filesystem::path data;
    AppDelegate app;
    std::unique_ptr<eng::Harness> h;
};

}  // namespace

TEST_F(Start, SplashLoadsEveryPackThenTheTitleShowLeadsToTheFirstRunNotice) {
    launch(17);
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_EQ(asks[0].name, "SceneSplash");
    EXPECT_EQ(asks[1].name, "SceneLoading");
    EXPECT_EQ(asks[1].fade, 0);  // the splash replaces itself at once
    EXPECT_GE(asks[1].t - asks[0].t, 6.1);
    EXPECT_LE(asks[1].t - asks[0].t, 7.5);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(
            eng::SpriteFrameCache::instance().isPackLoaded("tpack/Kelvara-" + std::to_string(i) + ".plist"))
            << i;
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isPackLoaded("tpack/SceneSplash.plist"));
    EXPECT_EQ(asks[2].name, "SceneInfoAwal");
    EXPECT_NEAR(asks[2].t - asks[1].t, 8.8, 0.05);
    EXPECT_FLOAT_EQ(asks[2].fade, 0.15f);
}

TEST_F(Start, TitleShowLeadsToTheMenuOnceTheNoticeWasConfirmed) {
    launch(17, [] { eng::Records::instance().setBoolForKey("panelAwal", false); });
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_EQ(asks[2].name, "SceneMenu");
}

TEST_F(Start, StoredLanguageTakesEffectOnTheTitle) {
    launch(12, [] { eng::Records::instance().setIntegerForKey("LANGUAGE", 1); });
    EXPECT_EQ(GlobalVar::language, 1);
    EXPECT_NE(h->dumpText().find("\"EN_Title.png\""), std::string::npos);
}

TEST_F(Start, InputDuringTheSplashAndTheShowChangesNothing) {
    launch(3);
    h->tap(512, 384);
    h->key(6);
    h->advance(14);
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_NEAR(asks[2].t - asks[1].t, 8.8, 0.05);
}

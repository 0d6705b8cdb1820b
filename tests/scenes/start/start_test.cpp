// From launch to the first screen that takes input: the splash's timeline and packs, the title
// show, the first-run notice or the menu, and the language taking effect.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/GlobalVar.h"
#include "app/launch/AppDelegate.h"
#include "app/settings/Settings.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneSplash.h"

namespace {

struct SceneAsk {
    double t;
    std::string name;
    double fade;
};

class Start : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("kelvara-start-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // Every server on a closed loopback port: the ad services fail at once, as offline.
        Settings::overrideFromJson(
            R"({"cross_promo_base":"http://127.0.0.1:1","native_ad_base":"http://127.0.0.1:1",
                                       "geolocation_base":"http://127.0.0.1:1","host_fetch_timeout_s":1})");
        eng::Files::setAssetRoots({KELVARA_ASSET_DIR});
        eng::Files::setWritablePath(data.string());
        eng::SpriteFrameCache::instance().removeAll();
        GlobalVar::language = 0;
    }
    void TearDown() override {
        h.reset();
        eng::Director::instance().reset();
        eng::Records::instance().close();
        Settings::reset();
        std::filesystem::remove_all(data);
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

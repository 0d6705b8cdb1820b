#pragma once
// The program's launch through the harness over the generated assets, on a fresh data folder.

#include <filesystem>
#include <memory>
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
        GlobalVar::language = Language::Indonesian;
    }
    void TearDown() override {
        h.reset();
        AppDelegate::options = {};
        AppDelegate::rememberIn.clear();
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

    // Taps one key of the adult check (a digit, or -1 for the close box).
    void press(int key) {
        eng::Node* n = h->find(key < 0 ? "AdultCheck/close" : "AdultCheck/digit" + std::to_string(key));
        ASSERT_NE(n, nullptr) << key;
        const eng::Rect box = n->getBoundingBox();
        h->tap(box.midX(), box.midY());
        h->advance(0.1);
    }
    void answer(int value) {
        press(value / 10);
        press(value % 10);
    }

    std::filesystem::path data;
    AppDelegate app;
    std::unique_ptr<eng::Harness> h;
};

}  // namespace

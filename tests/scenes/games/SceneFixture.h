#pragma once
// A game screen under the harness as the program runs it: the generated asset tree, every texture
// pack loaded, a fresh data directory, the application's launch (geometry, host, ads) with the
// screen under test as its first scene. Touches in; trace and node tree out.

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/launch/AppDelegate.h"
#include "eng/core/Clock.h"
#include "eng/input/EventListener.h"
#include "support/ScreenFixture.h"
#include "support/Shots.h"

// One trace line, read.
struct TraceLine {
    double t = 0;
    rapidjson::Document doc;
    std::string str(const char* key) const {
        return doc.HasMember(key) && doc[key].IsString() ? doc[key].GetString() : std::string();
    }
};

class SceneFixture : public ::testing::Test {
protected:
    // The width of the window: 1366 shows the design's full width, so the horizontal offset is 171.
    static constexpr int kWidth = 1366, kHeight = 768;

    // A second launch in one test first closes the first one's world.
    void launch(std::function<eng::Ref<eng::Scene>()> first, int width = kWidth, int height = kHeight) {
        if (harness_) TearDown();
        data_ = support::freshTestDirectory("scene");
        harness_ = std::make_unique<eng::Harness>(width, height);
        support::openScreenWorld(data_);
        // The first interstitial of a run is swallowed; the screens under test come later in a run.
        support::adsUnderWay();
        support::loadAllPacks();
        AppDelegate::firstScene = std::move(first);
        ASSERT_TRUE(harness_->launch(app_));
        harness_->stepFrames(1);
        launchedAt_ = now();
    }

    void TearDown() override {
        harness_.reset();
        support::closeScreenWorld(data_);
    }

    eng::Harness& h() const { return *harness_; }
    // A screenshot for a person to look at, under the build tree.
    bool shot(const std::string& name) const { return harness_->shot(support::shotPath(name)); }
    double now() const { return eng::Clock::now(); }

    std::vector<TraceLine> lines(std::string_view ev) const {
        std::vector<TraceLine> out;
        for (const auto& text : harness_->trace(ev)) {
            TraceLine line;
            line.doc.Parse(text.c_str());
            if (line.doc.HasParseError() || !line.doc.IsObject()) continue;
            if (line.doc.HasMember("t") && line.doc["t"].IsNumber()) line.t = line.doc["t"].GetDouble();
            out.push_back(std::move(line));
        }
        return out;
    }
    // Paths of the effects started, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& l : lines("effect")) out.push_back(l.str("path"));
        return out;
    }
    // How many times an effect with this path started.
    int count(const std::string& path) const {
        const auto e = effects();
        return static_cast<int>(std::count(e.begin(), e.end(), path));
    }
    // Advances to `seconds` after the screen under test was launched.
    void until(double seconds) { harness_->advance(seconds - (now() - launchedAt_)); }
    // Times at which an effect with this path started.
    std::vector<double> effectTimes(const std::string& path) const {
        std::vector<double> out;
        for (const auto& l : lines("effect"))
            if (l.str("path") == path) out.push_back(l.t);
        return out;
    }
    // Names of the scenes asked for, in order (the first is the screen under test).
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const auto& l : lines("scene")) out.push_back(l.str("name"));
        return out;
    }
    // Presses the back key; the map must follow the screen under test, after one interstitial.
    void expectBackLeavesForTheMap() {
        harness_->key(eng::KEY_BACK);
        harness_->advance(2);
        const auto asked = scenes();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked.back(), "SceneMap");
        EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    }
    // Host methods called, by name.
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& l : lines("host"))
            if (l.str("method") == method) ++n;
        return n;
    }
    // The screen's layer (tag 1 of the running scene), as its class.
    template <class L>
    L* layer() const {
        auto* scene = harness_->runningScene();
        return scene ? dynamic_cast<L*>(scene->getChildByTag(1)) : nullptr;
    }

private:
    std::filesystem::path data_;
    std::unique_ptr<eng::Harness> harness_;
    double launchedAt_ = 0;
    AppDelegate app_;
};

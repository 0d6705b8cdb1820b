#pragma once
// A navigation screen under the harness: the generated pictures and sounds, the game's screen
// geometry for the frame size, a fresh record store, and small readers for the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ScreenFixture.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = support::freshTestDirectory("shell");
        support::openScreenWorld(data);
        support::adsUnderWay();
        OrvikAds::_AdServiceID = 0;
        open(1024, 768);
    }
    void TearDown() override {
        h.reset();
        support::closeScreenWorld(data);
    }

    // A new harness of this frame size with the game's geometry for it.
    void open(int width, int height) {
        h.reset();
        h = support::openHarness(width, height);
    }

    // The screen's layer (tag 1 of its scene) as its class: the running scene's, or during a fade
    // the one leaving.
    template <class L>
    L* layer() const {
        for (eng::Scene* scene : {h->runningScene(), eng::Director::instance().getOutgoingScene()})
            if (L* l = support::layerOf<L>(scene)) return l;
        return nullptr;
    }

    // Paths of the effects played since the last clearTrace, in order ("sfx/touch.ogg").
    std::vector<std::string> effects() const { return support::effects(*h); }
    bool played(const std::string& path) const {
        auto e = effects();
        return std::find(e.begin(), e.end(), path) != e.end();
    }
    // Names of the scenes asked for since the last clearTrace, with their fades.
    std::vector<std::string> scenes() const { return support::scenesWithFades(*h); }
    // Host methods called since the last clearTrace ("showInterstitialAds", "showRate").
    std::vector<std::string> hostCalls() const { return support::hostMethods(*h); }

    // Is a picture with this frame name shown (it and all its ancestors visible)?
    bool shown(const std::string& frame) const {
        auto doc = h->dump();
        return hasVisible(doc["root"], frame);
    }
    static bool hasVisible(const rapidjson::Value& n, const std::string& frame) {
        if (!n.IsObject() || !n["visible"].GetBool()) return false;
        if (n.HasMember("frame") && n["frame"].IsString() && frame == n["frame"].GetString()) return true;
        if (n.HasMember("children"))
            for (const auto& c : n["children"].GetArray())
                if (hasVisible(c, frame)) return true;
        return false;
    }

    eng::Node* node(const std::string& name) const {
        eng::Node* n = h->find(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }

    std::filesystem::path data;
    std::unique_ptr<eng::Harness> h;
};

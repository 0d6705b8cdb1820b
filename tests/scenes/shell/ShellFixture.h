#pragma once
// A navigation screen under the harness: the generated pictures and sounds, the game's screen
// geometry for the frame size, a fresh record store, and small readers for the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/net/HttpClient.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "eng/storage/Records.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("kelvara-shell-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        eng::Files::setAssetRoots({KELVARA_ASSET_DIR});
        eng::Files::setWritablePath(data.string());
        eng::Records::instance().open(data.string());
        CustomVar::resetVariables();
        GlobalVar::language = 0;
        GlobalVar::resultsGame = 0;
        GlobalVar::resultsType = 0;
        // The house ads report views of their adverts: never beyond this machine.
        ASSERT_TRUE(Settings::overrideFromJson(R"({"cross_promo_base": "http://127.0.0.1:9",
            "native_ad_base": "http://127.0.0.1:9", "geolocation_base": "http://127.0.0.1:9"})"));
        OrvikAds::resetState();
        OrvikAds::_AdServiceID = 0;
        OrvikAds::_isFirstAd = false;  // the launch's first request is behind us
        open(1024, 768);
    }
    void TearDown() override {
        h.reset();
        eng::HttpClient::waitForIdle();
        eng::Director::instance().reset();
        eng::Records::instance().close();
        Settings::reset();
        std::filesystem::remove_all(data);
    }

    // A new harness of this frame size with the game's geometry for it.
    void open(int width, int height) {
        h.reset();
        h = std::make_unique<eng::Harness>(width, height);
        screen::choosePolicy();
        screen::recordGeometry();
        if (!eng::SpriteFrameCache::instance().hasFrame("BackgroundAtas.png")) {
            for (int i = 0; i < 15; ++i) OrvikRes::loadTexturePack(("Kelvara-" + std::to_string(i)).c_str());
        }
    }

    // The screen's layer (tag 1 of its scene) as its class: the running scene's, or during a fade
    // the one leaving.
    template <class L>
    L* layer() const {
        for (eng::Scene* scene : {h->runningScene(), eng::Director::instance().getOutgoingScene()})
            if (L* l = scene ? dynamic_cast<L*>(scene->getChildByTag(1)) : nullptr) return l;
        return nullptr;
    }

    // Paths of the effects played since the last clearTrace, in order ("sfx/touch.ogg").
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& line : h->trace("effect")) out.push_back(field(line, "path"));
        return out;
    }
    bool played(const std::string& path) const {
        auto e = effects();
        return std::find(e.begin(), e.end(), path) != e.end();
    }
    // Names of the scenes asked for since the last clearTrace, with their fades.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const auto& line : h->trace("scene"))
            out.push_back(field(line, "name") + "@" + field(line, "fade"));
        return out;
    }
    // Host methods called since the last clearTrace ("showInterstitialAds", "showRate").
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> out;
        for (const auto& line : h->trace("host")) out.push_back(field(line, "method"));
        return out;
    }

    // A field of a trace line: the text of a string, or a number as written (to three decimals).
    static std::string field(const std::string& line, const std::string& key) {
        const std::string k = "\"" + key + "\":";
        size_t at = line.find(k);
        if (at == std::string::npos) return {};
        at += k.size();
        if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            return line.substr(at + 1, end - at - 1);
        }
        size_t end = line.find_first_of(",}", at);
        std::string number = line.substr(at, end - at);
        if (auto dot = number.find('.'); dot != std::string::npos && number.size() > dot + 3)
            number = number.substr(0, dot + 3);
        return number;
    }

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

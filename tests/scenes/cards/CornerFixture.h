#pragma once
// A card or parents' corner screen under the harness: the generated pictures, fonts and sounds,
// the game's screen geometry for the frame size, a fresh data directory with its record store,
// our desktop host (cards copied into a pictures folder of the test's own), links opened only as
// trace events, and readers for the trace and the node tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/host/DesktopHost.h"
#include "app/host/HostBridge.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/platform/Platform.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "eng/storage/Records.h"

class CornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("kelvara-corner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        data = root / "data";
        pictures = root / "pictures";
        std::filesystem::create_directories(data);
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        eng::Files::setAssetRoots({KELVARA_ASSET_DIR});
        eng::Files::setWritablePath(data.string());
        eng::Records::instance().open(data.string());
        eng::Platform::setHeadless(true);
        Settings::reset();
        HostBridge::removeAllMethods();
        DesktopHost::install();
        CustomVar::resetVariables();
        GlobalVar::language = 0;
        OrvikAds::resetState();
        open(1366, 768);
    }
    void TearDown() override {
        h.reset();
        eng::Director::instance().reset();
        HostBridge::removeAllMethods();
        eng::Records::instance().close();
        Settings::reset();
        std::filesystem::remove_all(root);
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

    // Runs a screen and lets its opening finish.
    template <class L>
    L* start(double settle = 1.0) {
        h->run(L::scene());
        h->advance(settle);
        return layer<L>();
    }

    // The screen's layer (tag 1 of the running scene) as its class, or null.
    template <class L>
    L* layer() const {
        eng::Scene* scene = h->runningScene();
        return scene ? dynamic_cast<L*>(scene->getChildByTag(1)) : nullptr;
    }

    // The value of a field in trace lines of one event, in order.
    std::vector<std::string> traced(const std::string& ev, const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& line : h->trace(ev)) out.push_back(field(line, key));
        return out;
    }
    // Screens asked for, as "name@fade".
    std::vector<std::string> scenesAsked() const {
        std::vector<std::string> out;
        for (const auto& line : h->trace("scene"))
            out.push_back(field(line, "name") + "@" + field(line, "fade"));
        return out;
    }
    int touchSounds() const {
        auto paths = traced("effect", "path");
        return static_cast<int>(std::count(paths.begin(), paths.end(), "sfx/touch.ogg"));
    }
    // Pictures and fonts the screen asked for and the asset tree lacks.
    std::vector<std::string> missingAssets() const {
        std::vector<std::string> out;
        for (const auto& line : h->trace("missing_asset"))
            out.push_back(field(line, "kind") + ":" + field(line, "name"));
        return out;
    }

    // A field of a trace line: a string's text, or anything else as written.
    static std::string field(const std::string& line, const std::string& key) {
        const std::string k = "\"" + key + "\":";
        size_t at = line.find(k);
        if (at == std::string::npos) return {};
        at += k.size();
        if (line[at] == '"') {
            std::string out;
            for (size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    out += line[i] == 'n' ? '\n' : line[i];
                } else {
                    out += line[i];
                }
            }
            return out;
        }
        int depth = 0;
        size_t end = at;
        for (; end < line.size(); ++end) {
            const char c = line[end];
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
        }
        std::string number = line.substr(at, end - at);
        // Fades and times are floats: three decimals at most, no trailing zeros.
        if (number.find('.') != std::string::npos && number.find_first_of("[{") == std::string::npos) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.3f", std::atof(number.c_str()));
            number = buf;
            while (number.back() == '0') number.pop_back();
            if (number.back() == '.') number.pop_back();
        }
        return number;
    }

    // Taps the centre of a node's box in the world.
    void tapOn(const eng::Node* n) {
        const eng::Rect box = n->getWorldBoundingBox();
        h->tap(box.midX(), box.midY());
    }

    // A screenshot next to the test binary, for looking at.
    void shot(const std::string& name) {
        std::filesystem::create_directories("shots");
        h->shot("shots/" + name + ".png");
    }

    std::filesystem::path root, data, pictures;
    std::unique_ptr<eng::Harness> h;
};

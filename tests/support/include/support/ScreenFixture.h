#pragma once
// The game's screens under the harness: the generated asset tree, every texture pack, the ad
// servers out of reach, and readers for the trace the harness keeps.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/HostFetch.h"
#include "app/ads/OrvikAds.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/menu/Menu.h"
#include "eng/net/HttpClient.h"
#include "eng/sprite/Sprite.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "eng/storage/Records.h"
#include "support/TestData.h"

namespace support {

// The test's data directory `data` (made if missing) with its record store open, the generated
// asset tree, built-in settings and the game's variables of a new install.
inline void openScreenWorld(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    useDirectories(KELVARA_ASSET_DIR, data);
    eng::Records::instance().open(data.string());
    Settings::reset();
    resetGameVariables();
}

// The ads' state of a run already under way (the launch's first request behind it), their
// servers at `servers`: by default out of reach, so they fail at once.
inline void adsUnderWay(const std::string& servers = kNoServer) {
    EXPECT_TRUE(pointServersAt(servers));
    OrvikAds::resetState();
    OrvikAds::_isFirstAd = false;
}

// Undoes openScreenWorld once the harness is gone: requests finished, director and records
// closed, settings built in again, the test's directory `dir` removed.
inline void closeScreenWorld(const std::filesystem::path& dir) {
    eng::HttpClient::waitForIdle();
    // The host's fetch reads the settings on its own thread: it ends before they are built in again.
    ads::HostFetch::waitIdle();
    // Packs still decoding go in now, before the next test points the asset roots elsewhere.
    eng::SpriteFrameCache::instance().finishAsyncLoads();
    eng::Director::instance().reset();
    eng::Records::instance().close();
    Settings::reset();
    removeTestDirectory(dir);
}

// The game's fifteen texture packs; they stay in the frame cache for the rest of the process.
inline void loadAllPacks() {
    if (eng::SpriteFrameCache::instance().hasFrame("BackgroundAtas.png")) return;
    for (int i = 0; i < 15; ++i) OrvikRes::loadTexturePack(("Kelvara-" + std::to_string(i)).c_str());
}

// A harness of this frame size with the game's geometry for it and every pack loaded.
inline std::unique_ptr<eng::Harness> openHarness(int width, int height) {
    auto h = std::make_unique<eng::Harness>(width, height);
    screen::choosePolicy();
    screen::recordGeometry();
    loadAllPacks();
    return h;
}

// A screen's layer (tag 1 of its scene) as its class, or null.
template <class L>
L* layerOf(eng::Scene* scene) {
    return scene ? dynamic_cast<L*>(scene->getChildByTag(1)) : nullptr;
}

// The first button (depth first) whose normal picture's name ends with `picture`, or null.
inline eng::Node* buttonShowing(eng::Node* root, const std::string& picture) {
    if (!root) return nullptr;
    if (auto* item = dynamic_cast<eng::MenuItemSprite*>(root))
        if (auto* image = dynamic_cast<eng::Sprite*>(item->getNormalImage());
            image && image->frameName().ends_with(picture))
            return root;
    for (const auto& child : root->getChildren())
        if (eng::Node* found = buttonShowing(child.get(), picture)) return found;
    return nullptr;
}

// A field of a trace line: a string's text, or anything else as written, floats to three
// decimals at most without trailing zeros; empty when the line has no such field.
inline std::string field(const std::string& line, const std::string& key) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return {};
    const auto it = doc.FindMember(key.c_str());
    if (it == doc.MemberEnd()) return {};
    const rapidjson::Value& v = it->value;
    if (v.IsString()) return v.GetString();
    if (v.IsDouble()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v.GetDouble());
        std::string number = buf;
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.') number.pop_back();
        return number;
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    v.Accept(writer);
    return out.GetString();
}

// The value of a field in the harness's trace lines of one event, in order.
inline std::vector<std::string> traced(const eng::Harness& h, const std::string& ev, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& line : h.trace(ev)) out.push_back(field(line, key));
    return out;
}

// Paths of the effects played, in order ("sfx/touch.ogg").
inline std::vector<std::string> effects(const eng::Harness& h) {
    return traced(h, "effect", "path");
}

// Screens asked for, as "name@fade".
inline std::vector<std::string> scenesWithFades(const eng::Harness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.trace("scene")) out.push_back(field(line, "name") + "@" + field(line, "fade"));
    return out;
}

// Host methods called, by name ("showInterstitialAds", "showRate").
inline std::vector<std::string> hostMethods(const eng::Harness& h) {
    return traced(h, "host", "method");
}

}  // namespace support

#pragma once
// A card or parents' corner screen under the harness: the generated pictures, fonts and sounds,
// the game's screen geometry for the frame size, a fresh data directory with its record store,
// our desktop host (cards copied into a pictures folder of the test's own), links opened only as
// trace events, and readers for the trace and the node tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/DesktopHost.h"
#include "app/host/HostBridge.h"
#include "eng/platform/Platform.h"
#include "support/ScreenFixture.h"
#include "support/Shots.h"

class CornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = support::freshTestDirectory("corner");
        data = root / "data";
        pictures = root / "pictures";
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        support::openScreenWorld(data);
        eng::Platform::setHeadless(true);
        HostBridge::removeAllMethods();
        DesktopHost::install();
        OrvikAds::resetState();
        open(1366, 768);
    }
    void TearDown() override {
        h.reset();
        HostBridge::removeAllMethods();
        support::closeScreenWorld(root);
    }

    // A new harness of this frame size with the game's geometry for it.
    void open(int width, int height) {
        h.reset();
        h = support::openHarness(width, height);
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
        return support::layerOf<L>(h->runningScene());
    }

    // The value of a field in trace lines of one event, in order.
    std::vector<std::string> traced(const std::string& ev, const std::string& key) const {
        return support::traced(*h, ev, key);
    }
    // Screens asked for, as "name@fade".
    std::vector<std::string> scenesAsked() const { return support::scenesWithFades(*h); }
    int touchSounds() const {
        auto paths = support::effects(*h);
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
        return support::field(line, key);
    }

    // Taps the centre of a node's box in the world.
    void tapOn(const eng::Node* n) {
        const eng::Rect box = n->getWorldBoundingBox();
        h->tap(box.midX(), box.midY());
    }

    // A screenshot next to the test binary, for looking at.
    void shot(const std::string& name) { h->shot(support::shotPath(name)); }

    std::filesystem::path root, data, pictures;
    std::unique_ptr<eng::Harness> h;
};

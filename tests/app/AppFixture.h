#pragma once
// A fresh data directory with an open record store, a silent audio player and an asset root of
// our own, for the tests of the game's services.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "eng/audio/AudioEngine.h"
#include "eng/storage/Records.h"
#include "support/TestData.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = support::freshAssetsAndData("app");
        eng::Records::instance().open((root / "data").string());
        eng::AudioEngine::instance().init(true);
        support::resetGameVariables();
    }
    void TearDown() override {
        eng::AudioEngine::instance().shutdown();
        eng::Records::instance().close();
        support::removeTestDirectory(root);
    }
    // An asset file (contents do not matter to the lookups under test).
    void addAsset(const std::string& relative) {
        auto p = root / "assets" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "OggS";
    }
    std::filesystem::path root;
};

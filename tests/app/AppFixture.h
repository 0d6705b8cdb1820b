#pragma once
// A fresh data directory with an open record store, a silent audio player and an asset root of
// our own, for the tests of the game's services.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/storage/Records.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("kelvara-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "assets");
        eng::Files::setAssetRoots({(root / "assets").string()});
        eng::Files::setWritablePath((root / "data").string());
        eng::Records::instance().open((root / "data").string());
        eng::AudioEngine::instance().init(true);
        CustomVar::resetVariables();
        GlobalVar::language = 0;
        GlobalVar::resultsGame = 0;
        GlobalVar::resultsType = 0;
    }
    void TearDown() override {
        eng::AudioEngine::instance().shutdown();
        eng::Records::instance().close();
        std::filesystem::remove_all(root);
    }
    // An asset file (contents do not matter to the lookups under test).
    void addAsset(const std::string& relative) {
        auto p = root / "assets" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "OggS";
    }
    std::filesystem::path root;
};

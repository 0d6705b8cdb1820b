#pragma once
// A test's own data directory and the game's state of a new install, for every fixture that runs
// the game's services or screens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/progress/PlayTime.h"
#include "app/settings/Settings.h"
#include "eng/core/Files.h"
#include "support/ScratchDir.h"

namespace support {

// An empty directory of its own for the running test: "kelvara-<kind>-<pid>-<test name>" in the
// temporary directory, so tests of parallel processes never share one. A parameterised test's
// "Name/Param" is one folder name, "Name_Param".
inline std::filesystem::path freshTestDirectory(const std::string& kind) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kelvara-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& made = madeFolders();
    if (std::find(made.begin(), made.end(), dir) == made.end()) made.push_back(dir);
    return dir;
}

// Removes a test's directory. A download cancelled a moment ago may still be deleting its
// temporary file in there on the network thread, so a file vanishing under the walk is not an
// error: the walk is tried again.
inline void removeTestDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::remove_all(dir, ec);
        if (!ec && !std::filesystem::exists(dir)) {
            std::erase(madeFolders(), dir);
            return;
        }
        ::usleep(10000);
    }
    ADD_FAILURE() << "cannot remove " << dir << ": " << ec.message();
}

// Assets read from `assets`, files written to `data`.
inline void useDirectories(const std::filesystem::path& assets, const std::filesystem::path& data) {
    eng::Files::setAssetRoots({assets.string()});
    eng::Files::setWritablePath(data.string());
}

// A fresh directory for the running test holding an asset root of its own, "assets", and the
// writable "data", both in use.
inline std::filesystem::path freshAssetsAndData(const std::string& kind) {
    const auto root = freshTestDirectory(kind);
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "assets");
    useDirectories(root / "assets", root / "data");
    return root;
}

// The game's variables as a new install has them: no progress, first language, no result.
inline void resetGameVariables() {
    CustomVar::resetVariables();
    PlayTime::setWallClock({});
    PlayTime::reset();
    for (auto v : {OrvikAudio::Volume::Music, OrvikAudio::Volume::Effects, OrvikAudio::Volume::Voices})
        OrvikAudio::setDefaultVolume(v, 100);
    GlobalVar::language = Language::Indonesian;
    GlobalVar::resultsGame = 0;
    GlobalVar::resultsType = 0;
}

// A local time of this machine's zone, as the wall clock would give it.
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// A closed port on this machine: the ad services asked there fail at once, as when offline.
inline constexpr const char* kNoServer = "http://127.0.0.1:9";

// Every ad, promotion and location server at `base`, plus any further settings (JSON members,
// without braces). False when the settings do not parse.
inline bool pointServersAt(const std::string& base = kNoServer, const std::string& more = "") {
    std::string json = "{\"cross_promo_base\": \"" + base + "\", \"native_ad_base\": \"" + base +
                       "\", \"geolocation_base\": \"" + base + "\"";
    if (!more.empty()) json += ", " + more;
    return Settings::overrideFromJson(json + "}");
}

}  // namespace support

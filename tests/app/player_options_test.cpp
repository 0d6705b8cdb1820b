// The options of a parent or a school in their three layers, their files' faults, and the
// full-screen choice remembered without disturbing the rest of the user's file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/launch/PlayerOptions.h"
#include "support/TestData.h"

namespace {

class Options : public ::testing::Test {
protected:
    void SetUp() override { dir = support::freshTestDirectory("options"); }
    void TearDown() override { support::removeTestDirectory(dir); }
    std::string file(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    static std::string read(const std::string& path) {
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(Options, EachLayerOverridesTheOneBefore) {
    PlayerOptions o;
    EXPECT_TRUE(
        o.readFile(file("etc.conf", "# the school's\nfullscreen = yes\nlang=en\nkiosk = true\n")).empty());
    EXPECT_TRUE(o.readFile(file("user.conf", "fullscreen = no   # a window at home\n")).empty());
    EXPECT_EQ(o.set("mute", "yes"), "");  // the command line
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.language, 1);
    EXPECT_TRUE(o.kiosk && o.mute);
    EXPECT_FALSE(o.offline);
    EXPECT_TRUE(o.readFile((dir / "none.conf").string()).empty());  // a missing file changes nothing

    // A class set-up in the system's file, a parent's limit over it; the games add up.
    PlayerOptions school;
    EXPECT_TRUE(school
                    .readFile(file("class.conf",
                                   "open-game = 12, 14\ndaily-limit = 30\nbreak-every = 20\n"
                                   "music-volume = 40\n"))
                    .empty());
    EXPECT_TRUE(school.readFile(file("home.conf", "daily-limit = 60\nopen-game = 3\n")).empty());
    EXPECT_EQ(school.openGames, (std::vector<int>{12, 14, 3}));
    EXPECT_EQ(school.dailyLimit, 60);
    EXPECT_EQ(school.breakEvery, 20);
    EXPECT_EQ(school.musicVolume, 40);
    EXPECT_EQ(school.voicesVolume, 100);
}

TEST_F(Options, FaultyLinesAreReportedByLineAndChangeNothing) {
    PlayerOptions o;
    const std::string path =
        file("bad.conf", "offline = maybe\nlang = fr\nvolume = 11\njust words\n\nmute = on\n");
    const auto warnings = o.readFile(path);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0], path + ":1: offline: 'maybe' is not yes or no");
    EXPECT_EQ(warnings[1], path + ":2: lang: 'fr' is not id or en");
    EXPECT_EQ(warnings[2], path + ":3: unknown key 'volume'");
    EXPECT_EQ(warnings[3], path + ":4: not a key = value line");
    EXPECT_FALSE(o.offline);
    EXPECT_EQ(o.language, 0);
    EXPECT_TRUE(o.mute);
}

TEST_F(Options, TheVoicesAreALanguageOfTheTableOrTheScreens) {
    struct Case {
        const char* value;
        std::optional<int> voices;  // none: refused
    } cases[] = {
        {"id", 0},          {"en", 1},
        {"follow", -1},     {"yes", std::nullopt},
        {"", std::nullopt}, {"Follow", std::nullopt},
    };
    for (const auto& c : cases) {
        PlayerOptions o;
        o.voices = 1;  // an earlier layer's
        const std::string error = o.set("voices", c.value);
        if (c.voices) {
            EXPECT_EQ(error, "") << c.value;
            EXPECT_EQ(o.voices, c.voices) << c.value;
        } else {
            EXPECT_EQ(error, std::string("voices: '") + c.value + "' is not id|en|follow");
            EXPECT_EQ(o.voices, 1) << "a refused value changes nothing";
        }
    }
    PlayerOptions o;
    EXPECT_FALSE(o.voices.has_value()) << "unset: the parents' choice";
    EXPECT_TRUE(o.readFile(file("etc.conf", "voices = follow\n")).empty());
    EXPECT_TRUE(o.readFile(file("user.conf", "voices=en  # at home\n")).empty());
    EXPECT_EQ(o.voices, 1);
}

TEST_F(Options, RememberingReplacesOnlyItsKey) {
    const std::string path =
        file("cfg/kelvara.conf", "# mine\nlang = en\nfullscreen = no\nfullscreen=no\nmute = yes\n");
    ASSERT_TRUE(player_options::remember(path, "fullscreen", "yes"));
    EXPECT_EQ(read(path), "# mine\nlang = en\nfullscreen = yes\nmute = yes\n");
    const std::string fresh = (dir / "new" / "folder" / "kelvara.conf").string();
    ASSERT_TRUE(player_options::remember(fresh, "fullscreen", "no"));
    EXPECT_EQ(read(fresh), "fullscreen = no\n");
    PlayerOptions o;
    o.fullscreen = true;
    EXPECT_TRUE(o.readFile(fresh).empty());
    EXPECT_FALSE(o.fullscreen);
}

TEST_F(Options, FoldersFollowTheXdgVariablesAndIgnoreRelativeOnes) {
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/kid", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(player_options::userFile(), "/cfg/kelvara/kelvara.conf");
    // The records' folder is never the one an install under ~/.local gives its asset tree.
    EXPECT_EQ(player_options::dataFolder(), "/home/kid/.local/share/com.orvikstudio.kelvara");
    EXPECT_EQ(player_options::oldDataFolder(), "/home/kid/.local/share/kelvara");
    EXPECT_EQ(player_options::cacheFolder(), "/home/kid/.cache/kelvara");
    EXPECT_EQ(player_options::stateFolder(), "/home/kid/.local/state/kelvara");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    ::setenv("XDG_CACHE_HOME", "/cache", 1);
    ::setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ(player_options::userFile(), "/home/kid/.config/kelvara/kelvara.conf");
    EXPECT_EQ(player_options::dataFolder(), "/data/com.orvikstudio.kelvara");
    EXPECT_EQ(player_options::cacheFolder(), "/cache/kelvara");
    EXPECT_EQ(player_options::stateFolder(), "/state/kelvara");
    for (const char* v : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) ::unsetenv(v);
    ::setenv("HOME", oldHome.c_str(), 1);
}

// What sits at an options file's path need not be a file: a FIFO would wait for a writer before
// any window, /dev/zero would never end. Each is read in a child with an alarm, so a read that
// waits or runs on fails the test rather than holding it. Nothing of them is applied, one line
// says why, and remembering leaves them alone.
TEST_F(Options, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnceWithOneLine) {
    const std::string fifo = (dir / "fifo.conf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big =
        file("big.conf", "mute = yes\n" + std::string(player_options::kMaxFileBytes, '#'));
    const std::string fits =
        file("fits.conf", "mute = yes\n" + std::string(player_options::kMaxFileBytes - 11, '#'));
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{dir.string(), "not a regular file"}, Case{big, "larger than 65536 bytes"}}) {
        EXPECT_EXIT(
            {
                ::alarm(5);
                PlayerOptions o;
                const auto warnings = o.readFile(c.path);
                std::fprintf(stderr, "%s\n", warnings.empty() ? "none" : warnings[0].c_str());
                std::exit(warnings.size() == 1 && !o.mute ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.path + ": " + c.why + "; its options are not read")
            << c.path;
    }
    PlayerOptions o;
    EXPECT_TRUE(o.readFile(fits).empty());
    EXPECT_TRUE(o.mute) << "a file just at the limit is read";
    EXPECT_EXIT(
        {
            ::alarm(5);
            std::exit(player_options::remember(fifo, "fullscreen", "yes") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The desktop's locale picks the language of a fresh install, read as gettext reads it.
TEST(LocaleLanguage, ReadAsGettextReadsIt) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::optional<int> want;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, nullptr, "id_ID.UTF-8", 0},
        {nullptr, nullptr, nullptr, "in_ID", 0},        // Indonesian's old code
        {"en", nullptr, nullptr, "en_US.UTF-8", 1},     // the desktop
        {"fr:en_GB:id", nullptr, nullptr, "fr_FR", 1},  // the first usable entry of the list
        {"en", nullptr, nullptr, "C", std::nullopt},    // the C locale ignores LANGUAGE
        {"en", nullptr, nullptr, nullptr, std::nullopt},
        {nullptr, "id_ID", nullptr, "en_US", 0},       // LC_ALL over LANG
        {nullptr, nullptr, "en_AU@euro", "id_ID", 1},  // LC_MESSAGES over LANG
        {nullptr, "", "", "en_US", 1},                 // empty counts as unset
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", std::nullopt},
        {nullptr, nullptr, nullptr, "POSIX", std::nullopt},
        {nullptr, nullptr, nullptr, "english", std::nullopt},
    };
    for (const Case& c : cases) {
        auto get = [&c](const char* var) -> const char* {
            const std::string_view v = var;
            if (v == "LANGUAGE") return c.language;
            if (v == "LC_ALL") return c.lcAll;
            if (v == "LC_MESSAGES") return c.lcMessages;
            if (v == "LANG") return c.lang;
            return nullptr;
        };
        EXPECT_EQ(player_options::localeLanguage(get), c.want)
            << "LANGUAGE=" << (c.language ? c.language : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

// Records of an older version move once from the old folder into the records' own, and nothing
// else of the old folder moves with them (there may be an installed asset tree beside them).
TEST_F(Options, RecordsMoveOnceFromTheOldFolder) {
    const std::string old = (dir / "share/kelvara").string(), now = (dir / "share/records").string();
    file("share/kelvara/records.sqlite", "stars");
    file("share/kelvara/records.sqlite-wal", "journal");
    file("share/kelvara/Sorelda-3.png", "card");
    file("share/kelvara/assets/fonts/a.ttf", "font");
    file("share/kelvara/internal/ORVAds.json", "{}");
    ASSERT_TRUE(player_options::moveRecordsFrom(old, now));
    EXPECT_EQ(read(now + "/records.sqlite"), "stars");
    EXPECT_EQ(read(now + "/records.sqlite-wal"), "journal");
    EXPECT_EQ(read(now + "/Sorelda-3.png"), "card");
    EXPECT_FALSE(std::filesystem::exists(old + "/records.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(old + "/assets/fonts/a.ttf"));
    EXPECT_TRUE(std::filesystem::exists(old + "/internal/ORVAds.json"));
    EXPECT_FALSE(std::filesystem::exists(now + "/assets"));

    // Once the new folder has records, an old folder's never replace them.
    file("share/kelvara/records.sqlite", "older");
    ASSERT_TRUE(player_options::moveRecordsFrom(old, now));
    EXPECT_EQ(read(now + "/records.sqlite"), "stars");
    EXPECT_EQ(read(old + "/records.sqlite"), "older");
}

TEST_F(Options, NoOldRecordsMovesNothing) {
    const std::string old = (dir / "nothing-here").string(), now = (dir / "records").string();
    EXPECT_TRUE(player_options::moveRecordsFrom(old, now));
    EXPECT_FALSE(std::filesystem::exists(now));
}

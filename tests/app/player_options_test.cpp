// The options of a parent or a school in their three layers, their files' faults, and the
// full-screen choice remembered without disturbing the rest of the user's file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    EXPECT_EQ(player_options::userFile(), "/cfg/kelvara/kelvara.conf");
    EXPECT_EQ(player_options::dataFolder(), "/home/kid/.local/share/kelvara");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(player_options::userFile(), "/home/kid/.config/kelvara/kelvara.conf");
    EXPECT_EQ(player_options::dataFolder(), "/data/kelvara");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

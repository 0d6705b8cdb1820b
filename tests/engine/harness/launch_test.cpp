#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "eng/core/Files.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/Launch.h"
#include "eng/input/EventDispatcher.h"

using namespace eng;

namespace {

LaunchOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kelvara");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), "/assets");
}

TEST(CommandLine, Flags) {
    LaunchOptions o = parse({"--window", "1024x768", "--fullscreen", "--headless", "--data-dir", "/d",
                             "--assets", "/a", "--script", "s.txt", "--trace", "t.jsonl", "--seed", "42",
                             "--strict-assets", "--settings", "conf.json"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.fullscreen && o.headless && o.strictAssets);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assetDir, "/a");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.settingsFile, "conf.json");
}

TEST(CommandLine, Defaults) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    LaunchOptions o = parse({});
    EXPECT_EQ(o.width, 1366);
    EXPECT_EQ(o.height, 768);
    EXPECT_FALSE(o.headless || o.fullscreen || o.strictAssets || o.seed);
    EXPECT_EQ(o.dataDir, "/xdg/kelvara");
    EXPECT_EQ(o.assetDir, "/assets");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(parse({}).dataDir, "/home/kid/.local/share/kelvara");
    const char* bare[] = {"/opt/kelvara/bin/kelvara"};
    EXPECT_NE(parseCommandLine(1, bare).assetDir.find("/../share/kelvara/assets"), std::string::npos);
}

TEST(CommandLine, BadFlagsAreErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--windowed"}, "unknown argument '--windowed'"},
        {{"--window"}, "--window needs a size such as 1366x768"},
        {{"--window", "1024"}, "--window: '1024' is not a size such as 1366x768"},
        {{"--window", "0x768"}, "--window: '0x768' is not a size such as 1366x768"},
        {{"--window", "axb"}, "--window: 'axb' is not a size such as 1366x768"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--script", "--headless"}, "--script needs a file"},
        {{"--trace"}, "--trace needs a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

// Counts its launches and life-cycle calls; its scene ends the program on the back key.
class BackToQuit : public Layer {
public:
    void onKeyPressed(int code) override {
        if (code == KEY_BACK) Director::instance().end();
    }
};

struct CountingApp : Application {
    int launched = 0, background = 0, foreground = 0;
    bool ok = true;
    bool applicationDidFinishLaunching() override {
        ++launched;
        auto s = Scene::create();
        auto l = std::make_shared<BackToQuit>();
        s->addChild(l);
        l->enableKeyHandlers();
        Director::instance().runWithScene(s);
        return ok;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kelvara_launch_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        auto p = (dir / name).string();
        std::ofstream(p) << text;
        return p;
    }
    std::string read(const std::string& path) {
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        return ss.str();
    }
    LaunchOptions headless() {
        LaunchOptions o = parse({"--headless", "--window", "320x240"});
        o.dataDir = (dir / "data").string();
        o.traceFile = (dir / "trace.jsonl").string();
        return o;
    }
    std::filesystem::path dir;
};

TEST_F(LaunchTest, HeadlessRunEndsWithItsScript) {
    CountingApp app;
    LaunchOptions o = headless();
    o.scriptFile =
        file("s.txt", "wait 0.5\nbackground\nforeground\ndump " + (dir / "d.json").string() + "\n");
    EXPECT_EQ(runApplication(app, o), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    std::string trace = read(o.traceFile);
    EXPECT_NE(trace.find("\"ev\":\"launch\",\"width\":320,\"height\":240,\"headless\":true"),
              std::string::npos);
    EXPECT_NE(trace.find("{\"t\":0.5,\"ev\":\"dump\""), std::string::npos);
    EXPECT_NE(trace.find("\"ev\":\"exit\""), std::string::npos);
    EXPECT_NE(read((dir / "d.json").string()).find("\"scene\":\"BackToQuit\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);  // everything released
}

TEST_F(LaunchTest, TheBackKeyOfTheScriptReachesTheScene) {
    CountingApp app;
    LaunchOptions o = headless();
    o.scriptFile = file("s.txt", "key back\nwait 100\n");
    EXPECT_EQ(runApplication(app, o), 0);
    std::string trace = read(o.traceFile);
    EXPECT_NE(trace.find("{\"t\":0.0,\"ev\":\"exit\"}"), std::string::npos);
}

TEST_F(LaunchTest, ExitCodes) {
    CountingApp app;
    LaunchOptions bad = parse({"--nope"});
    EXPECT_EQ(runApplication(app, bad), 2);

    LaunchOptions badScript = headless();
    badScript.scriptFile = file("bad.txt", "wait 1\nfly 2\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, badScript), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: unknown command 'fly'"),
              std::string::npos);

    LaunchOptions missing = headless();
    missing.scriptFile = (dir / "none.txt").string();
    EXPECT_EQ(runApplication(app, missing), 2);
    EXPECT_EQ(app.launched, 0);

    LaunchOptions refused = headless();
    app.ok = false;
    EXPECT_EQ(runApplication(app, refused), 1);
}

// Per screen, the frames' work as a distribution: its median, tail and longest frame, in order.
TEST_F(LaunchTest, TheFramesEventGivesEachScreensPercentiles) {
    CountingApp app;
    LaunchOptions o = headless();
    o.scriptFile = file("s.txt", "wait 1\n");
    EXPECT_EQ(runApplication(app, o), 0);
    const std::string trace = read(o.traceFile);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(trace, m,
                                  std::regex("\"ev\":\"frames\",\"scene\":\"BackToQuit\",\"count\":(\\d+),"
                                             "\"p50_ms\":([0-9.]+),\"p95_ms\":([0-9.]+),\"p99_ms\":([0-9.]+),"
                                             "\"longest_ms\":([0-9.]+),\"over_budget\":\\d+")))
        << trace;
    EXPECT_GE(std::stoi(m[1]), 60);
    const double p50 = std::stod(m[2]), p95 = std::stod(m[3]), p99 = std::stod(m[4]), top = std::stod(m[5]);
    EXPECT_LE(p50, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, top);
}

}  // namespace

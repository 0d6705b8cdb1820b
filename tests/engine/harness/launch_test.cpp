/*
 * Checks how a program's command line becomes LaunchOptions and what runApplication then does with
 * them. The CommandLine tests only call the parser and the help text with a made-up program
 * description, so no window or scene is involved. The LaunchTest tests write a small script into a
 * scratch folder, run CountingApp on it headless, and judge the run by the exit code, by the app's
 * own counters and by text searched for in the trace file. The script ends most of these runs, so
 * a test needs its options and script file complete before it calls runApplication.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/core/Files.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/Launch.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/RenderDevice.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// A small program: its own identity, design size, folders and two flags of its own.
struct TestProgram {
    // The two flag handlers below write here, so a test can see that a program's own flags reached
    // the program and not just the options.
    std::string colour = "none";
    bool loud = false;
    // The handlers capture this, so the TestProgram must outlive each use of the ProgramInfo it
    // returns.
    ProgramInfo info() {
        ProgramInfo p;
        p.identity = {"toy", "Toy", "3.1.4", "org.example.Toy"};
        p.width = 800;
        p.height = 600;
        // Tried in order: the first folder is meant to be absent and the root exists, so the
        // default asset folder comes out as "/".
        p.assetDirs = {"/nowhere/toy-assets", "/"};
        p.dataDir = "/var/toy";
        // Each flag is its name, the name of its value, its help text and its handler. An empty
        // value name means the flag takes none, which is why --loud=1 is refused. The handler
        // returns an error text, empty when the value was accepted.
        p.flags = {{"--colour", "NAME", "the colour (default none)",
                    [this](const std::string& v) -> std::string {
                        if (v == "plaid") return "--colour: plaid is not a colour";
                        colour = v;
                        return {};
                    }},
                   {"--loud", "", "louder", [this](const std::string&) {
                        loud = true;
                        return std::string();
                    }}};
        p.helpFooter = "Keys: none\n";
        return p;
    }
};

// Puts the program name in front, as argv[0], since the parser expects a whole argument vector.
// The list is taken by value, so the caller's copy stays as it was. Without a program, a local one
// serves for the length of the call and what its own flags set is lost; a test that checks them
// passes its own.
LaunchOptions parse(std::vector<const char*> args, TestProgram* program = nullptr) {
    TestProgram fallback;
    args.insert(args.begin(), "toy");
    return parseCommandLine(static_cast<int>(args.size()), args.data(),
                            (program ? program : &fallback)->info());
}

TEST(CommandLine, FlagsOfTheEngineAndOfTheProgram) {
    TestProgram program;
    // Mixes "--flag value" with "--flag=value", for the engine's flags and for the program's,
    // because both spellings must give the same result.
    LaunchOptions o =
        parse({"--window", "1024x768", "--headless", "--data-dir", "/d", "--assets=/a", "--script", "/s.txt",
               "--trace", "/t.jsonl", "--seed", "42", "--strict-assets", "--colour=red", "--loud"},
              &program);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_TRUE(o.headless && o.strictAssets);
    EXPECT_FALSE(o.help || o.version);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assetDir, "/a");
    EXPECT_EQ(o.scriptFile, "/s.txt");
    EXPECT_EQ(o.traceFile, "/t.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(program.colour, "red");
    EXPECT_TRUE(program.loud);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_TRUE(parse({"-h"}).help);
}

TEST(CommandLine, DefaultsComeFromTheProgram) {
    LaunchOptions o = parse({});
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_FALSE(o.headless || o.fullscreen || o.strictAssets || o.seed);
    EXPECT_EQ(o.dataDir, "/var/toy");
    EXPECT_EQ(o.assetDir, "/");  // the first asset folder that exists
    TestProgram program;
    ProgramInfo none = program.info();
    // A single relative folder that is not expected to exist, so the search finds nothing and the
    // fallback is used.
    none.assetDirs = {"../share/toy/assets"};
    const char* bare[] = {"/opt/toy/bin/toy"};
    // None exists: the first is named, beside the program.
    EXPECT_NE(parseCommandLine(1, bare, none).assetDir.find("share/toy/assets"), std::string::npos);
    // The ".." must be resolved away, not just joined on, so the path reads plainly wherever it is
    // shown.
    EXPECT_EQ(parseCommandLine(1, bare, none).assetDir.find(".."), std::string::npos);
}

TEST(CommandLine, PathsAreRelativeToTheWorkingFolder) {
    // The expected paths are built from the real working folder. "../d" must come out normalised:
    // from /x/y it is /x/d, not /x/y/../d. None of the named files has to exist for this.
    const auto cwd = std::filesystem::current_path();
    LaunchOptions o =
        parse({"--script", "s.txt", "--trace", "out/t.jsonl", "--data-dir", "../d", "--assets", "a"});
    EXPECT_EQ(o.scriptFile, (cwd / "s.txt").string());
    EXPECT_EQ(o.traceFile, (cwd / "out/t.jsonl").string());
    EXPECT_EQ(o.dataDir, (cwd.parent_path() / "d").string());
    EXPECT_EQ(o.assetDir, (cwd / "a").string());
}

TEST(CommandLine, BadFlagsAreErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Two rows look alike but differ: "--script --headless" is a missing value, because the next
    // word is itself a flag, while the "-1" after --seed is taken as the value and fails the
    // number check. In "--nope=3" the value is cut off before the name is reported, and "0x768" is
    // refused for its zero width.
    const Case cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"--nope=3"}, "unknown option '--nope'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--window"}, "--window needs a value: WxH"},
        {{"--window", "1024"}, "--window: '1024' is not a size such as 800x600"},
        {{"--window", "0x768"}, "--window: '0x768' is not a size such as 800x600"},
        {{"--window=axb"}, "--window: 'axb' is not a size such as 800x600"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--script", "--headless"}, "--script needs a value: FILE"},
        {{"--trace"}, "--trace needs a value: FILE"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--loud=1"}, "--loud takes no value"},
        {{"--colour"}, "--colour needs a value: NAME"},
        {{"--colour", "plaid"}, "--colour: plaid is not a colour"},
    };
    for (const auto& c : cases) {
        // Names the failing row by its first argument, so a row needs at least one.
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

TEST(CommandLine, TheHelpListsEveryFlagWithItsDefaultAndTheProgramsFooter) {
    TestProgram program;
    const std::string help = usageText(program.info());
    // rfind with position 0 can match only at the start, so this asks whether the help begins with
    // the usage line.
    EXPECT_EQ(help.rfind("usage: toy [OPTION]...\n", 0), 0u);
    // The two spaces before and the one after tie the match to an indented entry in the list, so a
    // flag mentioned in the middle of another's text, or one that is only the start of a longer
    // name, does not count.
    for (const char* flag :
         {"--colour NAME", "--loud", "--window WxH", "--headless", "--data-dir DIR", "--assets DIR",
          "--script FILE", "--trace FILE", "--seed N", "--strict-assets", "--version", "--help"})
        EXPECT_NE(help.find("  " + std::string(flag) + " "), std::string::npos) << flag;
    EXPECT_NE(help.find("(default 800x600)"), std::string::npos);
    EXPECT_NE(help.find("(default /var/toy)"), std::string::npos);
    EXPECT_NE(help.find("Keys: none"), std::string::npos);
    EXPECT_EQ(help.find("kelvara"), std::string::npos);
}

// Counts its launches and life-cycle calls; its scene ends the program on the back key.
class BackToQuit : public Layer {
public:
    // The dump and the trace are expected to name the scene after this class, although the scene
    // itself is a plain Scene. Renaming the class means changing those expected strings too.
    void onKeyPressed(int code) override {
        if (code == KEY_BACK) Director::instance().end();
    }
};

// The counters are never reset, so a test that runs one app several times sees the sum. Setting ok
// to false makes the launch report failure.
struct CountingApp : Application {
    int launched = 0, background = 0, foreground = 0;
    bool ok = true;
    // What the program heard, in order, and whether a drawing device existed then.
    std::vector<std::string> heard;
    // Joins the moment and the state of the device in one string, so a single comparison of heard
    // checks both the order and the device.
    void note(const char* what) {
        heard.push_back(std::string(what) + (RenderDevice::current() ? "+device" : ""));
    }
    void applicationWillOpenWindow() override { note("will open"); }
    bool applicationDidFinishLaunching() override {
        note("launched");
        ++launched;
        auto s = Scene::create();
        auto l = std::make_shared<BackToQuit>();
        s->addChild(l);
        l->enableKeyHandlers();
        // The scene is handed over before ok is returned, so a refused launch is tried with a
        // scene already set.
        Director::instance().runWithScene(s);
        return ok;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

class LaunchTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        auto p = (dir / name).string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is used.
        std::ofstream(p) << text;
        return p;
    }
    // A file that cannot be opened reads as an empty string, so the test fails on its search for
    // the text and not here.
    std::string read(const std::string& path) {
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        return ss.str();
    }
    LaunchOptions headless() {
        LaunchOptions o = parse({"--headless", "--window", "320x240"});
        // Only named here, not created: runApplication has to make the data folder itself.
        o.dataDir = (dir / "data").string();
        o.traceFile = (dir / "trace.jsonl").string();
        return o;
    }
    support::ScratchDir scratch{"launch"};
    // Initialised from scratch, so it must stay declared after it.
    const std::filesystem::path dir = scratch.path;
};

TEST_F(LaunchTest, HeadlessRunEndsWithItsScript) {
    CountingApp app;
    LaunchOptions o = headless();
    // Only the wait moves the clock: the dump comes three commands later and is still stamped 0.5
    // in the trace.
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

// Work that needs no window starts before it opens; the first frame's time is traced on the
// monotonic clock, so that a launcher can tell how long the start took.
TEST_F(LaunchTest, TheProgramHearsBeforeTheWindowOpensAndTheFirstFrameIsTimed) {
    CountingApp app;
    LaunchOptions o = headless();
    o.scriptFile = file("s.txt", "wait 0.2\n");
    // Same clock and unit as the traced value, so the first frame must fall strictly between the
    // two readings around the run.
    const double before =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    EXPECT_EQ(runApplication(app, o), 0);
    const double after =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Exactly two entries: no device yet when the window is about to open, and one by the time of
    // the launch.
    EXPECT_EQ(app.heard, (std::vector<std::string>{"will open", "launched+device"}));
    const std::string trace = read(o.traceFile);
    const size_t at = trace.find("\"ev\":\"first_frame\",\"monotonic_ms\":");
    ASSERT_NE(at, std::string::npos) << trace;
    // The match begins at the quote before ev and first_frame starts 6 characters in, so 12 lands
    // inside that word and the search can only find a second event.
    EXPECT_EQ(trace.find("first_frame", at + 12), std::string::npos) << "once";
    double shown = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + at, "\"ev\":\"first_frame\",\"monotonic_ms\":%lf", &shown), 1);
    EXPECT_GT(shown, before);
    EXPECT_LT(shown, after);
}

TEST_F(LaunchTest, TheBackKeyOfTheScriptReachesTheScene) {
    CountingApp app;
    LaunchOptions o = headless();
    // The long wait is never served: the back key ends the run at once, which the exit event at
    // time 0.0 proves.
    o.scriptFile = file("s.txt", "key back\nwait 100\n");
    EXPECT_EQ(runApplication(app, o), 0);
    std::string trace = read(o.traceFile);
    EXPECT_NE(trace.find("{\"t\":0.0,\"ev\":\"exit\"}"), std::string::npos);
}

TEST_F(LaunchTest, VersionHelpAndABadFlagEachPrintAndEnd) {
    CountingApp app;
    struct Case {
        const char* flag;
        int code;
        bool toStdout;
        std::string text;
    };
    const Case cases[] = {
        {"--version", 0, true, "toy 3.1.4\n"},
        {"--nope", 2, false, "toy: unknown option '--nope' (see toy --help)\n"},
    };
    // The text must be on the right stream and the other one empty. CountingApp knows nothing of
    // the toy's name or version, so these have to come by way of parse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(runApplication(app, parse({c.flag})), c.code);
        const std::string out = testing::internal::GetCapturedStdout(),
                          err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.toStdout ? out : err, c.text);
        EXPECT_EQ(c.toStdout ? err : out, "");
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(runApplication(app, parse({"--help"})), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--colour NAME"), std::string::npos);
    // Holds for all three runs above: none of them got as far as launching.
    EXPECT_EQ(app.launched, 0);
}

// The tests run on SDL's dummy video driver: no display. A window asked for is then refused
// plainly instead of the program playing unseen.
TEST_F(LaunchTest, AWindowWithoutADisplayIsAnError) {
    // SDL reads this when its video starts, so it is set before the run. It stays set for the rest
    // of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CountingApp app;
    LaunchOptions o = headless();
    o.headless = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("toy: no display to open a window on"),
              std::string::npos);
    EXPECT_EQ(app.launched, 0);
}

TEST_F(LaunchTest, ExitCodes) {
    CountingApp app;

    LaunchOptions badScript = headless();
    // The first line is valid and the second is not. The launch count below is still 0, so the
    // whole script is checked before anything starts.
    badScript.scriptFile = file("bad.txt", "wait 1\nfly 2\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApplication(app, badScript), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: unknown command 'fly'"),
              std::string::npos);

    LaunchOptions missing = headless();
    missing.scriptFile = (dir / "none.txt").string();
    EXPECT_EQ(runApplication(app, missing), 2);
    // Must come before the refused run, which does launch and would raise the count.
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
    // Read with sscanf: std::regex trips GCC's uninitialised-use warning in optimised builds.
    const char* kShape =
        "\"ev\":\"frames\",\"scene\":\"BackToQuit\",\"count\":%d,\"p50_ms\":%lf,\"p95_ms\":%lf,"
        "\"p99_ms\":%lf,\"longest_ms\":%lf,\"over_budget\":%d";
    const size_t at = trace.find("\"ev\":\"frames\",\"scene\":\"BackToQuit\"");
    ASSERT_NE(at, std::string::npos) << trace;
    int count = 0, over = 0;
    double p50 = 0, p95 = 0, p99 = 0, top = 0;
    // sscanf stops at the first mismatch, so 6 conversions prove the field names and their order
    // as well as the numbers.
    ASSERT_EQ(std::sscanf(trace.c_str() + at, kShape, &count, &p50, &p95, &p99, &top, &over), 6) << trace;
    // One second of script time must give at least 60 frames. The times depend on the machine, so
    // below only their order is checked.
    EXPECT_GE(count, 60);
    EXPECT_LE(p50, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, top);
}

}  // namespace

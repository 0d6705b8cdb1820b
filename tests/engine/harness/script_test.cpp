/*
 * Feeds script text to the parser and compares the commands or error messages it gives, then plays
 * parsed commands through a runner and compares what reached its host. Recorder stands between the
 * two halves: its host callbacks append a line made of the current frame number and the action, so
 * an expected log states both order and timing. The tests call the runner with a fixed step of
 * 1/60 s, which turns seconds in a script into exact frame counts. The frame counter has to be
 * advanced by the loop that calls the runner, since the callbacks read it when they fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/harness/Script.h"
#include "eng/input/EventListener.h"

using namespace eng;

namespace {

// The text mixes in a whole-line comment, a blank line and a trailing comment, and its last line
// has no newline, so each of these has to leave the command list undisturbed.
TEST(ScriptParse, ReadsEveryCommand) {
    const char* text =
        "# a comment line\n"
        "wait 1.5\n"
        "\n"
        "tap 10 20   # trailing comment\n"
        "down 1 2\nmove 3 4\nup 5 6\n"
        "drag 0 0 100 -50 0.25\n"
        "key back\nkey 35\n"
        "shot out/a.png\ndump b.json\n"
        "background\nforeground\n"
        "key backtab\npad a\nstick -1 0.5\nunplug\nquit";
    ScriptParse p = parseScript(text);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // error list.
    ASSERT_TRUE(p.ok()) << p.errors.front();
    using K = ScriptCommand::Kind;
    std::vector<K> kinds;
    for (auto& c : p.commands) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Wait, K::Tap, K::Down, K::Move, K::Up, K::Drag, K::Key, K::Key,
                                     K::Shot, K::Dump, K::Background, K::Foreground, K::Key, K::Pad, K::Stick,
                                     K::Unplug, K::Quit}));
    EXPECT_FLOAT_EQ(p.commands[0].seconds, 1.5f);
    EXPECT_EQ(p.commands[1].line, 4);
    EXPECT_EQ(p.commands[1].from, Vec2(10, 20));
    EXPECT_EQ(p.commands[5].to, Vec2(100, -50));
    EXPECT_FLOAT_EQ(p.commands[5].seconds, 0.25f);
    // A key may be given by name or by code: "back" becomes 6, while "35" is kept as the number
    // 35.
    EXPECT_EQ(p.commands[6].key, 6);
    EXPECT_EQ(p.commands[7].key, 35);
    EXPECT_EQ(p.commands[8].file, "out/a.png");
    EXPECT_EQ(p.commands[12].key, KEY_BACKTAB);
    EXPECT_EQ(p.commands[13].key, 0);  // SDL's A
    // A stick position is stored in from, the same field that holds a tap's point.
    EXPECT_EQ(p.commands[14].from, Vec2(-1, 0.5f));
}

TEST(ScriptParse, BadLinesAreReportedWithTheirNumbers) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"tap 1", "tap needs 2 number(s), got 1"},
        {"tap 1 2 3", "tap needs 2 number(s), got 3"},
        {"tap 1 y", "'y' is not a number"},
        {"wait 1s", "'1s' is not a number"},
        {"wait -1", "a time cannot be negative"},
        {"drag 0 0 1 1 -0.5", "a time cannot be negative"},
        {"key", "key needs a key's name or a key code"},
        {"key escape", "key needs a key's name or a key code"},
        {"key 1.5", "key needs a key's name or a key code"},
        {"key enter tab", "key needs a key's name or a key code"},
        {"pad", "pad needs a button: a, b, start, back, up, down, left, right, lb or rb"},
        {"pad x", "pad needs a button: a, b, start, back, up, down, left, right, lb or rb"},
        {"stick 1.5 0", "stick needs two numbers from -1 to 1"},
        {"stick 0", "stick needs 2 number(s), got 1"},
        {"unplug 1", "unplug needs 0 number(s), got 1"},
        {"shot", "shot needs one file name"},
        {"dump a b", "dump needs one file name"},
        {"quit now", "quit needs 0 number(s), got 1"},
        {"wait nan", "'nan' is not a number"},
        {"until SceneMenu", "until needs a screen's name and a time"},
        {"until SceneMenu -1", "until needs a screen's name and a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptParse p = parseScript(std::string("wait 1\n# fine\n") + c.line + "\nwait 2\n");
        // The count is asserted before errors[0] is read, so an unexpectedly accepted line ends
        // the test instead of indexing an empty list.
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors[0], std::string("line 3: ") + c.error);
        EXPECT_EQ(p.commands.size(), 2u);  // the good lines are still read
    }
}

// Records what the runner does, frame by frame.
struct Recorder {
    int frame = 0;
    std::vector<std::string> log;
    // The callbacks copy both helper lambdas, so they outlive this call, but the copy of at still
    // points to this Recorder, which must stay in place while the host is in use. Callbacks not
    // set here stay empty; a test that needs others adds them itself.
    ScriptHost host() {
        auto at = [this](const std::string& what) { log.push_back(std::to_string(frame) + " " + what); };
        // Coordinates are cut to whole numbers, which keeps the logs short; expected positions
        // should therefore be whole.
        auto pt = [](Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
        ScriptHost h;
        h.down = [=](Vec2 p) { at("down " + pt(p)); };
        h.move = [=](Vec2 p) { at("move " + pt(p)); };
        h.up = [=](Vec2 p) { at("up " + pt(p)); };
        h.keyPress = [=](int k) { at("press " + std::to_string(k)); };
        h.keyRelease = [=](int k) { at("release " + std::to_string(k)); };
        h.shot = [=](const std::string& f) { at("shot " + f); };
        h.quit = [=] { at("quit"); };
        return h;
    }
    void play(const char* text) {
        ScriptRunner r(parseScript(text).commands, host());
        // The loop counts with the member, not a local, because the callbacks read it. The limit
        // of 1000 frames, about 16 s of script time, ends a script that would never finish.
        for (frame = 0; frame < 1000 && !r.finished(); ++frame) r.frame(1.f / 60);
    }
};

// The tap presses in frame 0 and releases in frame 1, where the wait begins; 30 frames later the
// key goes down in 31 and up in 32. The drag presses in that same frame 32, and 0.05 s gives three
// moves of 10 each, in 33 to 35. The release, the shot and quit take no frame of their own, so
// they all land in 35.
TEST(ScriptRunner, CommandsTakeTheirFrames) {
    Recorder rec;
    rec.play(
        "tap 1 2\n"
        "wait 0.5\n"  // 30 frames
        "key back\n"
        "drag 0 0 30 0 0.05\n"  // 3 frames of moves
        "shot a.png\n"
        "quit\n");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"0 down 1,2", "1 up 1,2", "31 press 6", "32 release 6",
                                                 "32 down 0,0", "33 move 10,0", "34 move 20,0",
                                                 "35 move 30,0", "35 up 30,0", "35 shot a.png", "35 quit"}));
}

// A window's clock is the wall's: until waits for the screen however long the start takes, and
// gives up at its time when the screen never comes.
TEST(ScriptRunner, UntilWaitsForItsScreenOrItsTime) {
    struct Case {
        int comesAt;  // the frame the screen settles on, -1 never
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {10, {"10 until SceneMenu yes", "10 quit"}},
        {0, {"0 until SceneMenu yes", "0 quit"}},
        {-1, {"60 until SceneMenu no", "60 quit"}},  // 1 s
    };
    // Both outcomes let the script go on in the same frame: the screen arriving at frame 10 logs
    // yes and quit there, and one that never comes logs no and quit at frame 60.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comesAt);
        Recorder rec;
        ScriptHost h = rec.host();
        h.settledScreen = [&] {
            // The test for a negative value is needed because any frame number is greater than -1,
            // so "never" would otherwise count as already there.
            return c.comesAt >= 0 && rec.frame >= c.comesAt ? "SceneMenu" : "SceneSplash";
        };
        h.untilEnded = [&](const std::string& s, bool reached) {
            rec.log.push_back(std::to_string(rec.frame) + " until " + s + (reached ? " yes" : " no"));
        };
        // The runner is built here instead of through play(), which makes a fresh host without the
        // two callbacks added above.
        ScriptRunner r(parseScript("until SceneMenu 1\nquit\n").commands, h);
        for (rec.frame = 0; rec.frame < 1000 && !r.finished(); ++rec.frame) r.frame(1.f / 60);
        EXPECT_EQ(rec.log, c.log);
    }
}

// A zero wait uses up no frame, so quit still falls in frame 0.
TEST(ScriptRunner, InstantCommandsShareAFrameAndAnEmptyScriptIsDone) {
    Recorder rec;
    rec.play("down 5 5\nmove 6 6\nup 7 7\nwait 0\nquit");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"0 down 5,5", "0 move 6,6", "0 up 7,7", "0 quit"}));
    // With no commands the runner reports finished before frame() is called even once, and it
    // needs no callbacks.
    ScriptRunner empty({}, {});
    EXPECT_TRUE(empty.finished());
}

}  // namespace

// The game's own flags: taken out of the command line before the engine reads it, and
// `--progress` printing a child's progress from a data folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/captions/Captions.h"
#include "app/launch/AppDelegate.h"
#include "app/launch/GameFlags.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
#include "eng/harness/Launch.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneSplash.h"
#include "support/ScreenFixture.h"

namespace {

// argv as main gets it, and what is left of it after the game's flags are taken out.
struct CommandLine {
    explicit CommandLine(std::vector<std::string> args) : words(std::move(args)) {
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        argc = static_cast<int>(words.size());
    }
    std::vector<std::string> left() const { return {argv.begin(), argv.begin() + argc}; }
    std::vector<std::string> words;
    std::vector<char*> argv;
    int argc;
};

class Flags : public ::testing::Test {
protected:
    void SetUp() override {
        root = support::freshTestDirectory("flags");
        data = (root / "data").string();
    }
    void TearDown() override {
        eng::Records::instance().close();
        support::removeTestDirectory(root);
    }
    // Runs the command line as main does up to the launch: the exit code (-1 when the run would
    // go on) and what was printed.
    std::pair<int, std::string> run(std::vector<std::string> args) {
        args.insert(args.begin(), "kelvara");
        args.insert(args.end(), {"--data-dir", data, "--assets", KELVARA_ASSET_DIR});
        CommandLine line(args);
        const GameFlags flags = GameFlags::take(line.argc, line.argv.data());
        eng::ProgramInfo program;
        program.identity.name = "kelvara";
        const auto options = eng::parseCommandLine(line.argc, line.argv.data(), program);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto code = flags.runBeforeLaunch(options);
        std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return {code.value_or(-1), out};
    }
    // Records written by an earlier run of the game.
    template <class Fn>
    void earlierRun(Fn fn) {
        eng::Records::instance().open(data);
        fn();
        eng::Records::instance().close();
    }
    std::filesystem::path root;
    std::string data;
};

}  // namespace

TEST_F(Flags, TheGamesFlagsAreTakenOutAndTheEnginesLeft) {
    CommandLine line(
        {"kelvara", "--headless", "--profile", "Sari Putri", "--captions", "--seed", "3", "--progress"});
    const GameFlags f = GameFlags::take(line.argc, line.argv.data());
    EXPECT_EQ(line.left(), (std::vector<std::string>{"kelvara", "--headless", "--seed", "3"}));
    EXPECT_EQ(line.argv[size_t(line.argc)], nullptr);
    EXPECT_EQ(f.profile, "Sari Putri");
    EXPECT_TRUE(f.captions);
    EXPECT_TRUE(f.progress);
    EXPECT_TRUE(f.error.empty());

    for (auto bad : {std::vector<std::string>{"kelvara", "--profile"},
                     std::vector<std::string>{"kelvara", "--profile", "../../home"},
                     std::vector<std::string>{"kelvara", "--profile", "a-name-far-too-long"}}) {
        CommandLine l(bad);
        EXPECT_FALSE(GameFlags::take(l.argc, l.argv.data()).error.empty()) << bad.back();
    }
    const auto [code, out] = run({"--profile", "x/y"});
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("is not a name"), std::string::npos) << out;
}

TEST_F(Flags, ProgressPrintsTheChildsRecordsAndExits) {
    const std::string games = std::to_string(CustomVar::kGameCount);
    earlierRun([] {
        eng::Records::instance().setIntegerForKey("state1", 2);
        eng::Records::instance().setIntegerForKey("state2", 1);
        eng::Records::instance().setIntegerForKey("userXp", 4);
        Progress::markLessonSeen(1);
        const int budi = Profiles::add("Budi", 2);
        eng::Records::instance().setIntegerForKey(Profiles::key("LANGUAGE", budi), 1);
        eng::Records::instance().setIntegerForKey(Profiles::key("userXp", budi), 11);
    });
    {
        const auto [code, out] = run({"--progress"});
        EXPECT_EQ(code, 0);
        EXPECT_NE(out.find("Kemajuan Anak 1\nBintang: 4\nPermainan: 2 dari " + games + " terbuka, 1 menang\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("   1. Bangun sahur           menang\n"), std::string::npos) << out;
        EXPECT_NE(out.find("  1. Niat Puasa Ramadan                   dikunjungi\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("Pelajaran dikunjungi: 1 dari 7\n"), std::string::npos) << out;
    }
    {
        // Another child's, in their language, the name matched whatever its letter case.
        const auto [code, out] = run({"--progress", "--profile", "budi"});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out.rfind("Progress of Budi\nStars: 11\nGames: 0 of " + games + " opened, 0 won\n", 0), 0u) << out;
        EXPECT_NE(out.find("Cards made: 0\n"), std::string::npos) << out;
    }
    {
        // Reporting never makes a child.
        const auto [code, out] = run({"--progress", "--profile", "Sari"});
        EXPECT_EQ(code, 2);
        EXPECT_NE(out.find("no profile named 'Sari'"), std::string::npos) << out;
        earlierRun([] { EXPECT_EQ(Profiles::count(), 2); });
    }
    // Without --progress the run goes on, as long as there is room for a new child.
    EXPECT_EQ(run({"--profile", "Sari"}).first, -1);
    earlierRun([] {
        for (int n = Profiles::count() + 1; n <= Profiles::kMaxProfiles; ++n)
            Profiles::add("Anak" + std::to_string(n), 1);
    });
    EXPECT_EQ(run({"--profile", "Budi"}).first, -1) << "an existing child";
    const auto [code, out] = run({"--profile", "Sari"});
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("no room for 'Sari'"), std::string::npos) << out;
}

namespace {

// The program from its splash, as main runs it after taking the game's flags.
class FlagsJourney : public Flags {
protected:
    void TearDown() override {
        h.reset();
        Captions::forceOn(false);
        Captions::uninstall();
        support::closeScreenWorld(root);
    }
    std::vector<std::string> launch(std::vector<std::string> args, double seconds) {
        h.reset();
        args.insert(args.begin(), "kelvara");
        CommandLine line(args);
        GameFlags::take(line.argc, line.argv.data());
        support::useDirectories(KELVARA_ASSET_DIR, data);
        EXPECT_TRUE(support::pointServersAt(support::kNoServer, R"("host_fetch_timeout_s": 1)"));
        eng::SpriteFrameCache::instance().removeAll();
        support::resetGameVariables();
        h = std::make_unique<eng::Harness>(1024, 768);
        AppDelegate::firstScene = &SceneSplash::scene;
        EXPECT_TRUE(h->launch(app));
        h->advance(seconds);
        std::vector<std::string> names;
        for (const auto& l : h->trace("scene")) names.push_back(support::field(l, "name"));
        return names;
    }
    AppDelegate app;
    std::unique_ptr<eng::Harness> h;
};

}  // namespace

TEST_F(FlagsJourney, ANewChildNamedOnTheCommandLineStartsFreshAndTheNextRunGoesOnAsThem) {
    // The first child has read the notice and plays in English.
    earlierRun([] {
        eng::Records::instance().setBoolForKey("panelAwal", false);
        eng::Records::instance().setIntegerForKey("LANGUAGE", 1);
    });
    auto asked = launch({"--profile", "Budi", "--captions"}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneInfoAwal") << "a new child is shown the first-run notice";
    EXPECT_EQ(GlobalVar::language, 0);
    EXPECT_TRUE(Captions::enabled());
    EXPECT_EQ(Profiles::displayName(Profiles::current(), 0), "Budi");

    // Without the flags: the same child, captions as stored (off).
    asked = launch({}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneInfoAwal");
    EXPECT_FALSE(Captions::enabled());
    // Back to the first child by the name they are shown under.
    asked = launch({"--profile", "child 1"}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneMenu");
    EXPECT_EQ(GlobalVar::language, 1);
    EXPECT_EQ(Profiles::count(), 2);
}

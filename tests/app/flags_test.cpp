// The game's own flags: read by the one parser with the engine's, in both forms, listed once for
// the help, the options files and the man page; and `--progress` printing a child's progress
// from a data folder.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/captions/Captions.h"
#include "app/launch/AppDelegate.h"
#include "app/launch/CommandLine.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/progress/Progress.h"
#include "eng/harness/Launch.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneSplash.h"
#include "support/ScreenFixture.h"

namespace {

// A command line read as main reads it: the game's table beside the engine's, into a fresh
// GameFlags::forLaunch().
struct Parsed {
    PlayerOptions player;
    std::string settingsFile;
    eng::ProgramInfo program;
    eng::LaunchOptions options;
};
std::unique_ptr<Parsed> parse(std::vector<std::string> args) {
    auto p = std::make_unique<Parsed>();
    GameFlags::forLaunch() = {};
    p->program.identity.name = "kelvara";
    p->program.flags = launch::programFlags({p->player, GameFlags::forLaunch(), p->settingsFile});
    args.insert(args.begin(), "kelvara");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    p->options = eng::parseCommandLine(static_cast<int>(argv.size()), argv.data(), p->program);
    return p;
}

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
        args.insert(args.end(), {"--data-dir", data, "--assets", KELVARA_ASSET_DIR});
        const auto parsed = parse(args);
        // A command line that cannot be read ends the program with 2 (runApplication says why).
        if (!parsed->options.error.empty()) return {2, parsed->options.error};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto code = GameFlags::forLaunch().runBeforeLaunch(parsed->options);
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

TEST_F(Flags, TheGamesFlagsAreReadWithTheEnginesInBothForms) {
    {
        const auto p =
            parse({"--headless", "--profile", "Sari Putri", "--captions", "--seed", "3", "--progress"});
        EXPECT_TRUE(p->options.error.empty()) << p->options.error;
        EXPECT_TRUE(p->options.headless);
        EXPECT_EQ(p->options.seed, 3u);
        EXPECT_EQ(GameFlags::forLaunch().profile, "Sari Putri");
        EXPECT_TRUE(GameFlags::forLaunch().captions);
        EXPECT_TRUE(GameFlags::forLaunch().progress);
    }
    {
        // A class set-up: games by list or one by one, a limit, a break and the volumes.
        const auto p =
            parse({"--open-game", "12", "--open-game=3,5", "--daily-limit", "45", "--break-every=20",
                   "--music-volume", "0", "--effects-volume=55", "--voices-volume", "100"});
        EXPECT_TRUE(p->options.error.empty()) << p->options.error;
        EXPECT_EQ(p->player.openGames, (std::vector<int>{12, 3, 5}));
        EXPECT_EQ(p->player.dailyLimit, 45);
        EXPECT_EQ(p->player.breakEvery, 20);
        EXPECT_EQ(p->player.musicVolume, 0);
        EXPECT_EQ(p->player.effectsVolume, 55);
        EXPECT_EQ(p->player.voicesVolume, 100);
    }
    {
        const auto p = parse({"--profile=Budi", "--lang=en", "--mute", "--voices=follow"});
        EXPECT_TRUE(p->options.error.empty()) << p->options.error;
        EXPECT_EQ(GameFlags::forLaunch().profile, "Budi") << "the --flag=value form, as for every flag";
        EXPECT_EQ(p->player.language, 1);
        EXPECT_TRUE(p->player.mute);
        EXPECT_EQ(p->player.voices, -1);
    }
    EXPECT_EQ(parse({"--voices", "en"})->player.voices, 1);
    struct Bad {
        std::vector<std::string> args;
        const char* said;
    };
    for (const Bad& bad :
         {Bad{{"--profile"}, "--profile needs a value: NAME"},
          Bad{{"--profile", "Budi\tSari"}, "is not a name"},
          Bad{{"--profile=a-name-of-25-characters-xx"}, "is not a name"},
          Bad{{"--captions=yes"}, "--captions takes no value"},
          Bad{{"--open-game", "0"}, "'0' is not a game from 1 to"},
          Bad{{"--open-game=12,x"}, "'x' is not a game"}, Bad{{"--open-game", " , "}, "no game named"},
          Bad{{"--daily-limit", "-5"}, "is not a number from 0 to 1440"},
          Bad{{"--music-volume", "101"}, "is not a number from 0 to 100"},
          Bad{{"--voices-volume", "99999999999"}, "is not a number"},
          Bad{{"--voices", "fr"}, "voices: 'fr' is not id|en|follow"},
          Bad{{"--voices"}, "--voices needs a value"}}) {
        const auto p = parse(bad.args);
        EXPECT_NE(p->options.error.find(bad.said), std::string::npos)
            << bad.args[0] << ": " << p->options.error;
    }
    const auto [code, out] = run({"--profile", "x\ny"});
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("is not a name"), std::string::npos) << out;
}

// The man page lists exactly the flags the help lists (the game's table and the engine's), and
// the options files' keys, each of which is a flag too and each in the installed template.
TEST(FlagsList, TheHelpTheOptionsFilesAndTheManPageShareOneList) {
    const auto p = parse({});
    const std::string help = eng::usageText(p->program);
    // Plain line reading rather than <regex>: GCC 12 warns inside <regex> in an optimised build.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    auto flagAt = [](const std::string& line, size_t from) {
        size_t end = from;
        while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '-'))
            ++end;
        return line.substr(from, end - from);
    };
    std::set<std::string> helped;
    for (const std::string& line : lines(help))
        if (line.rfind("  --", 0) == 0) helped.insert(flagAt(line, 2));
    ASSERT_GE(helped.size(), 20u) << help;

    std::ifstream in(KELVARA_MAN_PAGE);
    ASSERT_TRUE(in) << KELVARA_MAN_PAGE;
    std::stringstream text;
    text << in.rdbuf();
    const std::string man = text.str();
    const size_t options = man.find(".SH OPTIONS"), after = man.find(".SH", options + 1);
    ASSERT_NE(options, std::string::npos);
    const std::string optionsPart = man.substr(options, after - options);
    std::set<std::string> listed;
    for (std::string line : lines(optionsPart)) {
        if (line.rfind(".B ", 0) != 0 && line.rfind(".BI ", 0) != 0) continue;
        for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
        const size_t from = line.find(' ') + 1;
        if (line.compare(from, 2, "--") == 0) listed.insert(flagAt(line, from));
    }
    EXPECT_EQ(listed, helped);

    // The commented template installed in /etc names every key, and only those.
    std::ifstream conf(KELVARA_OPTIONS_TEMPLATE);
    ASSERT_TRUE(conf) << KELVARA_OPTIONS_TEMPLATE;
    std::vector<std::string> templated;
    for (std::string line; std::getline(conf, line);) {
        const size_t eq = line.find(" = ");
        if (line.rfind('#', 0) == 0 && eq != std::string::npos && eq > 1 &&
            std::all_of(line.begin() + 1, line.begin() + static_cast<long>(eq),
                        [](char c) { return c == '-' || std::islower(static_cast<unsigned char>(c)) != 0; }))
            templated.push_back(line.substr(1, eq - 1));
    }
    EXPECT_EQ(templated, player_options::keys());

    const std::string files = man.substr(man.find(".SH FILES"));
    for (const std::string& key : player_options::keys()) {
        EXPECT_TRUE(helped.count("--" + key)) << key;
        EXPECT_NE(files.find(" " + key + " "), std::string::npos) << key << " among the man page's keys";
        EXPECT_EQ(PlayerOptions().set(key, player_options::exampleValue(key)), "") << key;
    }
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
        EXPECT_NE(
            out.find("Kemajuan Anak 1\nBintang: 4\nPermainan: 2 dari " + games + " terbuka, 1 menang\n"),
            std::string::npos)
            << out;
        EXPECT_NE(out.find("   1. Bangun sahur           menang     0 dari 0 menang\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("  1. Niat Puasa Ramadan                   dikunjungi\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("Pelajaran dikunjungi: 1 dari 7\n"), std::string::npos) << out;
    }
    {
        // Another child's, in their language, the name matched whatever its letter case.
        const auto [code, out] = run({"--progress", "--profile", "budi"});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out.rfind("Progress of Budi\nStars: 11\nGames: 0 of " + games + " opened, 0 won\n", 0), 0u)
            << out;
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

// The JSON a school's tool reads: every child, each game's tries and wins, the days played; a
// child's name as stored whatever it holds; the shape documented in docs/progress.md.
TEST_F(Flags, ProgressAsJsonIsReadBackForEveryChild) {
    earlierRun([] {
        auto& r = eng::Records::instance();
        r.setIntegerForKey("state12", 2);
        r.setIntegerForKey("tries12", 3);
        r.setIntegerForKey("wins12", 1);
        r.setIntegerForKey("firstPlay", 20270101);
        r.setIntegerForKey("lastPlay", 20270103);
        // 754 s on 3 January, counted as the game counts them.
        const std::time_t noon = support::localTime(2027, 1, 3, 12, 0);
        PlayTime::setWallClock([noon] { return noon; });
        PlayTime::reset();
        for (int step = 0; step <= 377; ++step) PlayTime::tick(2.0 * step);
        PlayTime::save();
        PlayTime::setWallClock({});
        PlayTime::setDailyLimit(1, 30);
        const int budi = Profiles::add("Budi", 2);
        r.setIntegerForKey(Profiles::key("LANGUAGE", budi), 1);
    });
    const auto [code, out] = run({"--progress", "--json"});
    ASSERT_EQ(code, 0) << out;
    rapidjson::Document d;
    d.Parse(out.c_str());
    ASSERT_FALSE(d.HasParseError()) << out;
    EXPECT_STREQ(d["format"].GetString(), "kelvara-progress");
    EXPECT_EQ(d["version"].GetInt(), 1);
    const auto& children = d["children"].GetArray();
    ASSERT_EQ(children.Size(), 2u);
    const auto& first = children[0];
    EXPECT_STREQ(first["name"].GetString(), "Anak 1");
    EXPECT_STREQ(first["firstPlay"].GetString(), "2027-01-01");
    EXPECT_STREQ(first["lastPlay"].GetString(), "2027-01-03");
    EXPECT_EQ(first["dailyLimitMinutes"].GetInt(), 30);
    const auto& games = first["games"].GetArray();
    ASSERT_EQ(games.Size(), unsigned(CustomVar::kGameCount));
    EXPECT_EQ(games[11]["game"].GetInt(), 12);
    EXPECT_STREQ(games[11]["state"].GetString(), "won");
    EXPECT_EQ(games[11]["tries"].GetInt(), 3);
    EXPECT_EQ(games[11]["wins"].GetInt(), 1);
    EXPECT_STREQ(games[0]["state"].GetString(), "locked");
    const auto& days = first["days"].GetArray();
    ASSERT_EQ(days.Size(), 1u);
    EXPECT_STREQ(days[0]["date"].GetString(), "2027-01-03");
    EXPECT_EQ(days[0]["seconds"].GetInt(), 754);
    const auto& budi = children[1];
    EXPECT_STREQ(budi["name"].GetString(), "Budi");
    EXPECT_STREQ(budi["language"].GetString(), "en");
    EXPECT_TRUE(budi["firstPlay"].IsNull());
    EXPECT_EQ(budi["lessons"].GetArray().Size(), 7u);
    EXPECT_FALSE(budi["lessons"][0]["visited"].GetBool());

    EXPECT_EQ(run({"--json"}).first, 2) << "a JSON of what, without --progress";
    // One child by name.
    const auto [code2, one] = run({"--progress", "--json", "--profile", "budi"});
    ASSERT_EQ(code2, 0);
    rapidjson::Document only;
    only.Parse(one.c_str());
    ASSERT_EQ(only["children"].GetArray().Size(), 1u);
    EXPECT_EQ(only["children"][0]["profile"].GetInt(), 2);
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
        const auto parsed = parse(args);
        EXPECT_TRUE(parsed->options.error.empty()) << parsed->options.error;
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
    auto asked = launch({"--profile=Budi", "--captions"}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneMenu") << "the parents read the notice already: not again for a new child";
    EXPECT_EQ(GlobalVar::language, Language::English) << "the family's language";
    EXPECT_TRUE(Captions::enabled());
    EXPECT_EQ(Profiles::displayName(Profiles::current(), Language::Indonesian), "Budi");

    // Without the flags: the same child, captions as stored (off).
    asked = launch({}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneMenu");
    EXPECT_EQ(Profiles::displayName(Profiles::current(), Language::Indonesian), "Budi");
    EXPECT_FALSE(Captions::enabled());
    // Back to the first child by the name they are shown under.
    asked = launch({"--profile", "child 1"}, 17);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[2], "SceneMenu");
    EXPECT_EQ(GlobalVar::language, Language::English);
    EXPECT_EQ(Profiles::count(), 2);
}

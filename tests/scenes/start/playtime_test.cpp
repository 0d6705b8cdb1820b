// A teacher's and a parent's ways through play time, from the program's launch: a game opened for
// a lesson is played from the map to its result; a day's limit ends play with the rest screen
// only once the step under way is over, and the next start that day shows it again until an
// adult lets the child through; the time played is counted across a restart.

#include <ctime>

#include "StartFixture.h"
#include "app/CustomVar.h"
#include "app/launch/AdultCheck.h"
#include "app/launch/CommandLine.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/progress/Progress.h"
#include "eng/core/Clock.h"
#include "eng/director/Director.h"
#include "eng/harness/Launch.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain12.h"

namespace {

// 3 January 2027 at the given local time.
std::time_t localTime(int hour, int minute) {
    return support::localTime(2027, 1, 3, hour, minute);
}

class PlayTimeJourney : public Start {
protected:
    void SetUp() override {
        Start::SetUp();
        support::resetGameVariables();
        PlayTime::setWallClock([this] { return wall; });
    }
    void TearDown() override {
        Start::TearDown();
        PlayTime::setWallClock({});
    }
    // The program as main runs it with these flags, for `seconds`.
    void start(std::vector<std::string> args, double seconds, void (*prepare)() = nullptr) {
        h.reset();
        GameFlags::forLaunch() = {};
        PlayerOptions player;
        std::string settings;
        eng::ProgramInfo program;
        program.identity.name = "kelvara";
        program.flags = launch::programFlags({player, GameFlags::forLaunch(), settings});
        args.insert(args.begin(), "kelvara");
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        const auto parsed = eng::parseCommandLine(static_cast<int>(argv.size()), argv.data(), program);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        AppDelegate::options = player;
        eng::SpriteFrameCache::instance().removeAll();
        launch(seconds, prepare);
    }
    std::string screen() const { return h->runningScene()->screenName(); }
    std::string lastAsked() const { return scenes().empty() ? "" : scenes().back().name; }
    eng::Vec2 centre(const std::string& name) const {
        eng::Node* n = h->find(name);
        EXPECT_NE(n, nullptr) << name;
        if (n == nullptr) return {};
        const eng::Rect box = n->getWorldBoundingBox();
        return {box.midX(), box.midY()};
    }
    // From the menu to the map, a look at it until `playedBy` seconds of today's play, then game
    // n's button brought into view and tapped.
    void playFromTheMap(int n, int playedBy = 0) {
        h->tap(625, 260);  // the menu's play button
        h->advance(2.5);
        ASSERT_EQ(screen(), "SceneMap");
        while (PlayTime::secondsToday(Profiles::current()) < playedBy) h->advance(0.5);
        const std::string name = "game" + std::to_string(n);
        for (int i = 0; i < 8; ++i) {
            const float y = centre(name).y;
            if (y > 150 && y < 600) break;
            const float dy = std::max(-500.f, std::min(500.f, 384 - y));
            h->drag(512, 384 - dy / 2, 512, 384 + dy / 2, 0.3);
            h->advance(0.1);
        }
        const eng::Vec2 p = centre(name);
        h->tap(p.x, p.y);
        h->advance(1);
    }
    // Game 12 played to its win: every child of the five waves gets the sandals it asks for.
    void winGame12() {
        auto* game = dynamic_cast<SceneBermain12*>(h->runningScene()->getChildByTag(1));
        ASSERT_NE(game, nullptr) << screen();
        auto onBelt = [game](int number) -> eng::Sprite* {
            for (eng::Sprite* s : game->conveyor())
                if (s->getTag() == number && s->isVisible() && s->isRunningAnyAction() &&
                    s->getPositionX() > 100 && s->getPositionX() < 950)
                    return s;
            return nullptr;
        };
        for (int wave = 0; wave < 5; ++wave) {
            h->advance(2.9);
            for (int i = 0; i < 4; ++i) {
                eng::Sprite* s = nullptr;
                for (double t = 0; t < 60 && !(s = onBelt(game->child(i)->getTag())); t += 0.1)
                    h->advance(0.1);
                ASSERT_NE(s, nullptr) << "wave " << wave << ", child " << i;
                const eng::Vec2 from = s->getPosition(), to = game->child(i)->getPosition();
                h->drag(from.x, from.y, to.x, to.y, 0.25);
            }
            if (wave < 4) h->advance(3);
        }
        h->advance(3.5);
    }
    std::time_t wall = localTime(10, 0);
};

void noticeSeen() {
    eng::Records::instance().setBoolForKey("panelAwal", false);
}

void noticeSeenAndGame12Open() {
    noticeSeen();
    eng::Records::instance().setIntegerForKey("state12", 1);
}

}  // namespace

TEST_F(PlayTimeJourney, ATeacherOpensGame12ForANewChildWhoPlaysItFromTheMapToTheResult) {
    start({"--open-game", "12", "--profile", "Sari"}, 17);
    ASSERT_EQ(screen(), "SceneInfoAwal") << "a new child";
    h->key(6);
    h->advance(4);
    ASSERT_EQ(screen(), "SceneMenu");
    const int sari = Profiles::find("Sari");
    ASSERT_GT(sari, 1);
    EXPECT_EQ(CustomVar::getState(12), 1) << "opened for the lesson, with no star";
    EXPECT_EQ(CustomVar::getState(2), 0) << "the star rules stay for the others";

    playFromTheMap(12);
    ASSERT_EQ(screen(), "SceneBermain12");
    winGame12();
    ASSERT_EQ(lastAsked(), "SceneResult");
    h->advance(2);
    const Progress::Report r = Progress::read(sari, Language::Indonesian);
    EXPECT_EQ(r.games[11], 2);
    EXPECT_EQ(r.tries[11], 1);
    EXPECT_EQ(r.wins[11], 1);
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.games[12], 0) << "one star does not open game 13";
    EXPECT_EQ(Progress::read(1, Language::Indonesian).games[11], 0) << "only for the child playing";
}

TEST_F(PlayTimeJourney, AOneMinuteLimitEndsPlayAfterTheGameAndAgainAtTheNextStartUntilAnAdultSaysSo) {
    start({"--daily-limit", "1"}, 17, &noticeSeenAndGame12Open);
    ASSERT_EQ(screen(), "SceneMenu");
    // The game starts with 15 s of the minute left; five waves take longer than that.
    playFromTheMap(12, 45);
    ASSERT_EQ(screen(), "SceneBermain12");
    EXPECT_LT(PlayTime::secondsToday(1), 60);
    // The minute runs out in the middle of the game: the game goes on to its end.
    winGame12();
    EXPECT_GE(PlayTime::secondsToday(1), 60);
    ASSERT_EQ(lastAsked(), "SceneResult") << "the won game's result is the end of the step";
    h->advance(5);
    h->tap(440, 200);  // the result's map button
    h->advance(1);
    ASSERT_EQ(screen(), "SceneIstirahat");
    bool said = false;
    for (const auto& line : h->trace("effect"))
        said = said || line.find("voices_id/playtime_end.ogg") != std::string::npos;
    EXPECT_TRUE(said) << "its line, in the child's language";
    // The way on waits for the line; finishing is there, the way through is the adult's.
    ASSERT_NE(h->find("parents"), nullptr);
    EXPECT_EQ(h->find("parents")->getScaleX(), 0) << "not before the line is said";
    h->advance(7);
    EXPECT_EQ(h->find("parents")->getScaleX(), 1);
    EXPECT_EQ(CustomVar::getState(12), 2) << "the win was recorded";

    // The same day, the next start shows it again, right after the title.
    wall = localTime(16, 30);
    start({"--daily-limit", "1"}, 17);
    ASSERT_EQ(screen(), "SceneIstirahat");
    h->advance(7);
    h->tap(607, 200);
    h->advance(0.2);
    ASSERT_NE(h->find("AdultCheck"), nullptr);
    answer(adult_check::lastQuestion().answer());
    h->advance(1);
    EXPECT_EQ(screen(), "SceneMenu") << "an adult let the child through";
    // Let through, the child plays on this run.
    h->tap(625, 260);
    h->advance(2.5);
    EXPECT_EQ(screen(), "SceneMap");

    // A new day starts fresh.
    wall = localTime(10, 0) + 24 * 3600;
    start({"--daily-limit", "1"}, 17);
    EXPECT_EQ(screen(), "SceneMenu");
}

TEST_F(PlayTimeJourney, TimeIsCountedAcrossARestartAndARefusedAdultCheckKeepsTheRestScreen) {
    start({}, 40, &noticeSeen);
    start({}, 30);
    const int counted = PlayTime::secondsToday(1);
    // Each run's time to its last frame, whole seconds only.
    EXPECT_GE(counted, 68);
    EXPECT_LE(counted, 71);
    EXPECT_EQ(Progress::read(1, Language::Indonesian).days.size(), 1u);

    // A limit set on the parents' page for this child now lies behind: the rest screen at once
    // on the menu, and a wrong answer keeps it.
    PlayTime::setDailyLimit(1, 1);
    h->advance(0.5);
    ASSERT_EQ(lastAsked(), "SceneIstirahat");
    h->advance(8);
    h->tap(607, 200);
    h->advance(0.2);
    answer(adult_check::lastQuestion().answer() + 1);
    h->advance(1);
    EXPECT_EQ(screen(), "SceneIstirahat");
}

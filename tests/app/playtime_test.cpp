// Play time against a hostile clock: time counted by the steady clock into the day of the wall
// clock, split at midnight, kept across a restart, never lost or won by a clock set back or a
// stalled loop; a month's ring of days; the limit and the break as they fall due, per child.

#include <ctime>

#include "AppFixture.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"

namespace {

using support::localTime;

class PlayTimeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        PlayTime::setWallClock([this] { return wall; });
    }
    void TearDown() override {
        PlayTime::setWallClock({});
        AppFixture::TearDown();
    }
    // Plays `seconds` on the steady clock in frames of 1/60 s, the wall clock moving along.
    void play(double seconds) {
        for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
            steady += 1.0 / 60;
            if (f % 60 == 59) ++wall;
            PlayTime::tick(steady);
        }
    }
    int secondsOn(int date, int profile = 1) {
        for (const PlayTime::Day& d : PlayTime::days(profile))
            if (d.date == date) return d.seconds;
        return 0;
    }
    // A restart: what was counted written, the store closed and opened again, a new run.
    void restart() {
        PlayTime::save();
        eng::Records::instance().close();
        eng::Records::instance().open((root / "data").string());
        PlayTime::reset();
        steady = 0;
        PlayTime::tick(steady);  // the new run starts counting
    }
    std::time_t wall = localTime(2027, 1, 3, 10, 0);
    double steady = 0;
};

}  // namespace

TEST_F(PlayTimeTest, TimeGoesToTheDayItWasPlayedAcrossMidnightAndARestart) {
    wall = localTime(2027, 1, 3, 23, 59, 30);
    PlayTime::tick(steady);
    play(60);
    EXPECT_EQ(PlayTime::dayInUse(1), 20270104);
    restart();
    play(45);
    // Whole seconds are kept; a frame's fraction at either end may go.
    EXPECT_NEAR(secondsOn(20270103), 30, 1);
    EXPECT_NEAR(PlayTime::secondsToday(1), 30 + 45, 1) << "written and not yet written";
    restart();
    EXPECT_NEAR(secondsOn(20270104), 75, 1);
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("firstPlay"), 20270103);
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("lastPlay"), 20270104);
}

TEST_F(PlayTimeTest, AClockSetBackOrForwardNeitherLosesNorGivesPlay) {
    struct Case {
        const char* what;
        std::time_t to;
        int counted;  // the day the next minute goes to
    };
    const Case cases[] = {
        {"an hour back, the same day", localTime(2027, 1, 3, 9, 0), 20270103},
        {"back over midnight by a day", localTime(2027, 1, 2, 23, 0), 20270103},
        {"back by a week: the clock was wrong", localTime(2026, 12, 27, 10, 0), 20261227},
        {"forward a day", localTime(2027, 1, 4, 10, 0), 20270104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Records::instance().close();
        std::filesystem::remove_all(root / "data");
        eng::Records::instance().open((root / "data").string());
        PlayTime::reset();
        wall = localTime(2027, 1, 3, 10, 0);
        steady = 0;
        PlayTime::tick(steady);
        play(60);
        PlayTime::save();
        wall = c.to;
        play(60);
        PlayTime::save();
        EXPECT_EQ(secondsOn(c.counted), c.counted == 20270103 ? 120 : 60);
        int total = 0;
        for (const PlayTime::Day& d : PlayTime::days(1)) total += d.seconds;
        EXPECT_EQ(total, 120) << "nothing lost, nothing counted twice";
    }
    // The steady clock itself: a step back counts nothing, a stalled loop counts a short step.
    PlayTime::reset();
    const int before = PlayTime::secondsToday(1);
    PlayTime::tick(100);
    PlayTime::tick(40);
    PlayTime::tick(400);
    PlayTime::save();
    EXPECT_EQ(PlayTime::secondsToday(1) - before, int(PlayTime::kLongestStep));
}

TEST_F(PlayTimeTest, AMonthOfDaysIsKeptAndAnOldDayGivesWayToANewOne) {
    PlayTime::tick(steady);
    for (int d = 0; d < PlayTime::kDaysKept + 5; ++d) {
        wall = localTime(2027, 1, 1 + d, 12, 0);  // mktime carries the day over the months
        play(60 + d);
        PlayTime::save();
    }
    const auto days = PlayTime::days(1);
    ASSERT_EQ(days.size(), size_t(PlayTime::kDaysKept));
    EXPECT_EQ(days.front().date, PlayTime::addDays(20270101, 5));
    EXPECT_EQ(days.front().seconds, 65);
    EXPECT_EQ(days.back().date, PlayTime::addDays(20270101, PlayTime::kDaysKept + 4));
    EXPECT_EQ(days.back().seconds, 60 + PlayTime::kDaysKept + 4);
    EXPECT_EQ(PlayTime::addDays(20270301, -1), 20270228);
    EXPECT_EQ(PlayTime::addDays(20281231, 1), 20290101);
}

TEST_F(PlayTimeTest, TheLimitAndTheBreakFallDueForTheChildPlayingOnly) {
    const int budi = Profiles::add("Budi", 2);
    PlayTime::setDefaults(0, 0);
    PlayTime::setDailyLimit(1, 2);
    PlayTime::tick(steady);
    play(119);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Nothing);
    play(1);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::End);
    // The next run the same day: due at once.
    restart();
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::End);
    PlayTime::waive();
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Nothing) << "an adult let the child through";
    // Another child has their own day and, with no limit of their own, the set-up's.
    Profiles::pick(budi);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Nothing);
    PlayTime::setDefaults(1, 0);
    play(60);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::End);
    EXPECT_EQ(PlayTime::dailyLimit(1), 2) << "a child's own limit wins over the set-up's";
    // A break every minute: due after a minute of play, then a minute after it was taken.
    PlayTime::setDailyLimit(budi, 0);
    PlayTime::setBreakEvery(budi, 1);
    PlayTime::breakTaken();
    play(59);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Nothing);
    play(1);
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Break);
    PlayTime::breakTaken();
    EXPECT_EQ(PlayTime::due(), PlayTime::Due::Nothing);
    EXPECT_EQ(PlayTime::secondsToday(1), 120) << "the first child's time stayed theirs";
}

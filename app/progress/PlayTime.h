#pragma once
// How long each child plays a day, and the limits the parents set on it: a daily limit after
// which the game ends play with its rest screen, and a break reminder every so many minutes.
//
// Time is counted from the game's own steady clock (eng::Clock), never from differences of the
// wall clock, so a clock set back or forward neither loses nor invents play. The wall clock only
// says which day the time belongs to. A day set back by at most one day (summer time, a trip, a
// clock put right around midnight) keeps counting into the last day played, so moving the clock
// back cannot give a child a fresh day; a clock put back further is believed (it was wrong).
//
// The seconds go to the child's records every kSaveEvery seconds and whenever save() is called (a
// screen left, the window in the background), so a kill loses at most those few seconds.

#include <ctime>
#include <functional>
#include <vector>

class PlayTime {
public:
    static constexpr int kDaysKept = 31;
    static constexpr double kSaveEvery = 15;
    // A frame longer than this (a stalled loop) counts as this long.
    static constexpr double kLongestStep = 2;

    struct Day {
        int date = 0;  // yyyymmdd
        int seconds = 0;
    };

    // The wall clock the day is read from; empty: the system's.
    static void setWallClock(std::function<std::time_t()> clock);
    // The local date of a time, as yyyymmdd.
    static int dateOf(std::time_t t);
    // The date so many days after (or before) a yyyymmdd date.
    static int addDays(int date, int days);
    // The day time is counted into now (see above).
    static int dayInUse(int profile);

    // The child's own limits in minutes (0: none), or the set-up's default when they have none.
    static int dailyLimit(int profile);
    static void setDailyLimit(int profile, int minutes);
    static int breakEvery(int profile);
    static void setBreakEvery(int profile, int minutes);
    // The options files' values for children with no limits of their own.
    static void setDefaults(int dailyLimitMinutes, int breakEveryMinutes);

    // Counts the time since the last call for the child playing (steady clock seconds). The first
    // call only starts counting.
    static void tick(double clockNow);
    // The game went to the background: the time until the next tick is not play.
    static void pause();
    // Writes the whole seconds counted so far.
    static void save();

    // Today's seconds of a child, with what is counted but not written yet.
    static int secondsToday(int profile);
    // The days kept for a child, oldest first.
    static std::vector<Day> days(int profile);

    enum class Due { Nothing, Break, End };
    // What the child playing is due: the end of today's play, a break, or nothing.
    static Due due();
    // An adult let this child play on: no end of play for the rest of this run.
    static void waive();
    // The break reminder was shown: the next one is a whole interval away.
    static void breakTaken();

    // Back to the start of a run: nothing counted, no defaults, no waiver (the records and the
    // wall clock stay).
    static void reset();
};

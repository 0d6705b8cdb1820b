/*
 * Adds up each child's play from steps of a steady clock and files it by local day in a ring of
 * slots in the records. tick() gathers time in the one in-memory Session, save() moves its whole
 * seconds to the child and day they were gathered for, and secondsToday() adds what is still
 * pending. due() weighs the totals against the limits; waive() or breakTaken() then tells it that
 * the player was dealt with.
 */
#include "app/progress/PlayTime.h"

#include <algorithm>
#include <cmath>

#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "eng/storage/Records.h"

namespace {

eng::Records& records() {
    return eng::Records::instance();
}

struct Session {
    std::function<std::time_t()> wallClock;
    int defaultLimit = 0, defaultBreak = 0;
    bool counting = false;
    double last = 0;
    // Counted, not written yet: whose, on which day.
    double pending = 0;
    int pendingProfile = 0, pendingDay = 0;
    double sinceBreak = 0;
    int waivedFor = 0;  // the profile an adult let play on, 0 for none
};

constexpr double kHair = 1e-6;

Session& session() {
    static Session s;
    return s;
}

std::time_t wallNow() {
    return session().wallClock ? session().wallClock() : std::time(nullptr);
}

// Days since 1970-01-01 of a yyyymmdd date (the proleptic Gregorian calendar).
int dayNumber(int date) {
    int y = date / 10000;
    const int m = date / 100 % 100, d = date % 100;
    // The year is taken to start in March, which puts the leap day at its end, so January and
    // February belong to the year before. 20240301 gives era 5, yoe 24, doy 0 and doe 8766, so day
    // 19783.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The yyyymmdd date of a day number (the inverse of dayNumber).
int dateOfDay(int z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 10 and 11 are January and February of the next calendar
    // year. Day 19783 comes back as era 5, yoe 24, doy 0 and mp 0: 20240301.
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2);
    return y * 10000 + m * 100 + d;
}

// Days in a row take slots in a row, so kDaysKept of them never share one: day 19783 falls in slot
// 5, and so does the day 31 later. Days before 1970 leave a negative remainder, which is moved up
// into range.
int slotOf(int date) {
    const int n = dayNumber(date) % PlayTime::kDaysKept;
    return n < 0 ? n + PlayTime::kDaysKept : n;
}

int minutesSetting(const char* key, int profile, int fallback) {
    const std::string k = Profiles::key(key, profile);
    // A stored 0 means no limit and must beat the default, so the key's presence decides, not its
    // value.
    return records().hasKey(k) ? std::max(0, records().getIntegerForKey(k, 0)) : fallback;
}

int storedSeconds(int profile, int date) {
    const int slot = slotOf(date);
    if (records().getIntegerForKey(Profiles::key(keys::playDay(slot), profile), 0) != date) return 0;
    return std::max(0, records().getIntegerForKey(Profiles::key(keys::playSeconds(slot), profile), 0));
}

}  // namespace

void PlayTime::setWallClock(std::function<std::time_t()> clock) {
    session().wallClock = std::move(clock);
}

int PlayTime::dateOf(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int PlayTime::addDays(int date, int days) {
    return dateOfDay(dayNumber(date) + days);
}

int PlayTime::dayInUse(int profile) {
    const int today = dateOf(wallNow());
    const int last = records().getIntegerForKey(Profiles::key(keys::kLastPlay, profile), 0);
    // With a last day of 20240302, a clock at 20240301 keeps counting into 20240302; at 20240229
    // it is two days back and the clock is followed.
    if (last > today && dayNumber(last) - dayNumber(today) <= 1) return last;
    return today;
}

int PlayTime::dailyLimit(int profile) {
    return minutesSetting(keys::kDailyLimit, profile, session().defaultLimit);
}

void PlayTime::setDailyLimit(int profile, int minutes) {
    records().setIntegerForKey(Profiles::key(keys::kDailyLimit, profile), std::max(0, minutes));
}

int PlayTime::breakEvery(int profile) {
    return minutesSetting(keys::kBreakEvery, profile, session().defaultBreak);
}

void PlayTime::setBreakEvery(int profile, int minutes) {
    records().setIntegerForKey(Profiles::key(keys::kBreakEvery, profile), std::max(0, minutes));
}

void PlayTime::setDefaults(int dailyLimitMinutes, int breakEveryMinutes) {
    session().defaultLimit = std::max(0, dailyLimitMinutes);
    session().defaultBreak = std::max(0, breakEveryMinutes);
}

void PlayTime::tick(double clockNow) {
    Session& s = session();
    // The first tick after a start or a pause() adds nothing, a clock running backwards adds 0,
    // and a gap of 10 s adds only kLongestStep.
    const double step = s.counting ? std::clamp(clockNow - s.last, 0.0, kLongestStep) : 0.0;
    s.counting = true;
    s.last = clockNow;
    const int profile = Profiles::current(), day = dayInUse(profile);
    if (profile != s.pendingProfile || day != s.pendingDay) {
        // Time before midnight (or before another child took over) stays where it was played,
        // to the nearest second.
        s.pending = std::round(s.pending);
        // save() files under the old pendingProfile and pendingDay, so it must run before they
        // change. With 7.6 s pending, the rounding makes it write 8.
        save();
        s.pending = 0;
        s.pendingProfile = profile;
        s.pendingDay = day;
    }
    s.pending += step;
    s.sinceBreak += step;
    if (s.pending >= kSaveEvery) save();
}

void PlayTime::pause() {
    save();
    session().counting = false;
}

void PlayTime::save() {
    Session& s = session();
    // Frames of 1/60 s add up to a hair under a whole second; that hair is not a second lost.
    const int whole = static_cast<int>(std::floor(s.pending + kHair));
    if (whole <= 0 || s.pendingProfile == 0) return;
    // Only what is written is taken off: 15.4 leaves 0.4 for later, and 14.9999999 writes 15 and
    // leaves a tiny debt, so no time counts twice.
    s.pending -= whole;
    const int p = s.pendingProfile, date = s.pendingDay, slot = slotOf(date);
    const std::string secondsKey = Profiles::key(keys::playSeconds(slot), p);
    const std::string dayKey = Profiles::key(keys::playDay(slot), p);
    if (records().getIntegerForKey(dayKey, 0) != date) {
        // The slot held a day a month ago: emptied before it changes day, so a write cut short
        // counts too little on either day, never the old day's time on the new one.
        records().setIntegerForKey(secondsKey, 0);
        records().setIntegerForKey(dayKey, date);
    }
    records().setIntegerForKey(secondsKey, storedSeconds(p, date) + whole);
    const std::string first = Profiles::key(keys::kFirstPlay, p), last = Profiles::key(keys::kLastPlay, p);
    if (!records().hasKey(first) || records().getIntegerForKey(first, 0) > date)
        records().setIntegerForKey(first, date);
    // The last day only moves forward, because dayInUse() needs it to notice a clock set back.
    if (records().getIntegerForKey(last, 0) < date) records().setIntegerForKey(last, date);
}

int PlayTime::secondsToday(int profile) {
    const Session& s = session();
    const int day = dayInUse(profile);
    const int pending =
        s.pendingProfile == profile && s.pendingDay == day ? int(std::floor(s.pending + kHair)) : 0;
    return storedSeconds(profile, day) + pending;
}

std::vector<PlayTime::Day> PlayTime::days(int profile) {
    std::vector<Day> out;
    // A slot is emptied only when play falls on another day that maps to it, so after a gap in
    // play, days older than kDaysKept can still be listed. Slot order is not date order, hence the
    // sort.
    for (int slot = 0; slot < kDaysKept; ++slot) {
        const int date = records().getIntegerForKey(Profiles::key(keys::playDay(slot), profile), 0);
        if (date <= 0) continue;
        const int seconds = storedSeconds(profile, date);
        if (seconds > 0) out.push_back({date, seconds});
    }
    std::sort(out.begin(), out.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
    return out;
}

PlayTime::Due PlayTime::due() {
    const Session& s = session();
    const int profile = Profiles::current();
    const int limit = dailyLimit(profile);
    // The end of the day outranks a break. A limit of 30 is reached at 1800 s, pending seconds
    // included; a waiver lifts only this test, so breaks still fall due.
    if (limit > 0 && s.waivedFor != profile && secondsToday(profile) >= limit * 60) return Due::End;
    const int every = breakEvery(profile);
    if (every > 0 && s.sinceBreak + kHair >= every * 60.0) return Due::Break;
    return Due::Nothing;
}

void PlayTime::waive() {
    session().waivedFor = Profiles::current();
    session().sinceBreak = 0;
}

void PlayTime::breakTaken() {
    session().sinceBreak = 0;
}

void PlayTime::reset() {
    // The wall clock stays: a test sets it before the launch resets the rest.
    Session& s = session();
    auto clock = std::move(s.wallClock);
    s = Session{};
    s.wallClock = std::move(clock);
}

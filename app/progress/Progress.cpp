/*
 * Turns one child's records into a Report, prints it as text or JSON, and keeps several of the
 * tallies it is built from. read() takes a snapshot, and text() and json() print their figures
 * from that. The mark functions write to whichever child is current at the call. Cards need care:
 * markCardSaved() or markCardNotSaved() must run after the card counter has moved past the card,
 * and just one of them for each card.
 */
#include "app/progress/Progress.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/CustomVar.h"
#include "app/captions/VoiceScripts.h"
#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/storage/Records.h"

namespace {

eng::Records& records() {
    return eng::Records::instance();
}

// Every game's name, by the key its catalogue row gives, is in the words: a game added without
// its name does not compile.
consteval bool everyGameNamed() {
    for (const catalogue::Screen& s : catalogue::kScreens)
        if (s.first) (void)words::indexOf(s.nameKey);
    return true;
}
static_assert(everyGameNamed());

}  // namespace

int Progress::Report::gamesOpened() const {
    return static_cast<int>(std::count_if(games.begin(), games.end(), [](int s) { return s >= 1; }));
}

int Progress::Report::gamesWon() const {
    return static_cast<int>(std::count(games.begin(), games.end(), 2));
}

int Progress::Report::lessonCount() const {
    // Bits above the last lesson are masked off. With three lessons the mask would be 7, so a
    // record of 13 (binary 1101) would count 2.
    return std::popcount(static_cast<unsigned>(lessonsSeen) & ((1u << kLessonCount) - 1));
}

const char* Progress::gameName(int game, Language language) {
    const catalogue::Screen* row = catalogue::game(game);
    // An unknown game or a word that is not found gives an empty string, never null, because
    // text() prints the result with %s and json() hands it to the writer. The pointer leads into
    // the words, so the caller must not free it.
    const std::string* name = row ? Words::find(row->nameKey, language) : nullptr;
    return name ? name->c_str() : "";
}

const char* Progress::lessonName(int lesson, Language language) {
    const auto* l = VoiceScripts::instance().lesson(lesson);
    return l ? l->title.in(language).c_str() : "";
}

Progress::Report Progress::read(int profile, Language language) {
    Report r;
    r.name = Profiles::displayName(profile, language);
    // States are held to 0..2 here because json() uses them as an index without a check of its
    // own; a record of 7 reads as won.
    for (int n = 1; n <= CustomVar::kGameCount; ++n)
        r.games[size_t(n - 1)] =
            std::clamp(records().getIntegerForKey(Profiles::key(keys::gameState(n), profile), 0), 0, 2);
    r.stars = std::max(0, records().getIntegerForKey(Profiles::key(keys::kStars, profile), 0));
    r.lessonsSeen = records().getIntegerForKey(Profiles::key(keys::kLessonsSeen, profile), 0);
    // Cards saved before the game counted them: the card counter started at 1 and went up by
    // one a card.
    const std::string cardsKey = Profiles::key(keys::kCardsSaved, profile);
    // A counter of 6 with no separate count means 5 cards; with neither record, the default of 1
    // gives 0.
    r.cards =
        records().hasKey(cardsKey)
            ? records().getIntegerForKey(cardsKey, 0)
            : std::max(0, records().getIntegerForKey(Profiles::key(keys::kCardCounter, profile), 1) - 1);
    for (int n = 1; n <= CustomVar::kGameCount; ++n) {
        r.tries[size_t(n - 1)] =
            std::max(0, records().getIntegerForKey(Profiles::key(keys::gameTries(n), profile), 0));
        r.wins[size_t(n - 1)] =
            std::max(0, records().getIntegerForKey(Profiles::key(keys::gameWins(n), profile), 0));
    }
    r.firstPlay = records().getIntegerForKey(Profiles::key(keys::kFirstPlay, profile), 0);
    r.lastPlay = records().getIntegerForKey(Profiles::key(keys::kLastPlay, profile), 0);
    // This includes seconds not yet written, while the days hold only stored ones, so it can run
    // ahead of today's entry there until the next PlayTime::save().
    r.secondsToday = PlayTime::secondsToday(profile);
    r.days = PlayTime::days(profile);
    r.dailyLimit = PlayTime::dailyLimit(profile);
    r.breakEvery = PlayTime::breakEvery(profile);
    return r;
}

std::string Progress::isoDate(int date) {
    if (date <= 0) return {};
    char out[16];
    // The remainders keep each part to its width, so ten characters and the terminator fit:
    // 20240305 gives 2024-03-05.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", date / 10000 % 10000, date / 100 % 100, date % 100);
    return out;
}

const char* Progress::stateName(int state, Language language) {
    static constexpr words::Key kStates[3] = {"progress.locked", "progress.opened", "progress.won"};
    return Words::text(kStates[std::clamp(state, 0, 2)], language).c_str();
}

std::string Progress::text(const Report& r, Language language) {
    // Many of these words are printf formats, so in each language their placeholders must match
    // the arguments below in number, order and type. Changing a line's arguments means changing
    // its entry in all the languages.
    const auto say = [language](words::Key key) { return Words::text(key, language).c_str(); };
    std::string out;
    char line[160];
    const auto add = [&out, &line] { out.append(line).append("\n"); };
    std::snprintf(line, sizeof line, say("progress.title"), r.name.c_str());
    add();
    std::snprintf(line, sizeof line, say("progress.stars"), r.stars);
    add();
    std::snprintf(line, sizeof line, say("progress.games"), r.gamesOpened(), CustomVar::kGameCount,
                  r.gamesWon());
    add();
    for (int n = 1; n <= CustomVar::kGameCount; ++n) {
        char tries[64];
        std::snprintf(tries, sizeof tries, say("progress.tries"), r.wins[size_t(n - 1)],
                      r.tries[size_t(n - 1)]);
        std::snprintf(line, sizeof line, "  %2d. %-22s %-10s %s", n, gameName(n, language),
                      stateName(r.games[size_t(n - 1)], language), tries);
        add();
    }
    std::snprintf(line, sizeof line, say("progress.lessons_of"), r.lessonCount(), kLessonCount);
    add();
    for (int n = 1; n <= kLessonCount; ++n) {
        std::snprintf(line, sizeof line, "  %d. %-36s %s", n, lessonName(n, language),
                      r.lessonsSeen & (1 << (n - 1)) ? say("progress.visited") : "-");
        add();
    }
    std::snprintf(line, sizeof line, say("progress.cards"), r.cards);
    add();
    const std::string never = say("progress.never");
    const auto dayOrNever = [&never](int date) { return date ? isoDate(date) : never; };
    // The temporary strings from dayOrNever live until the whole call ends, so snprintf can still
    // read them.
    std::snprintf(line, sizeof line, say("progress.first_last"), dayOrNever(r.firstPlay).c_str(),
                  dayOrNever(r.lastPlay).c_str());
    add();
    std::snprintf(line, sizeof line, say("progress.today"), r.secondsToday / 60);
    add();
    if (r.dailyLimit > 0)
        std::snprintf(line, sizeof line, say("progress.limit"), r.dailyLimit);
    else
        std::snprintf(line, sizeof line, "%s", say("progress.no_limit"));
    add();
    for (const PlayTime::Day& d : r.days) {
        // Rounded to the nearest minute, where today's line above rounds down: 119 s is 2 here and
        // 1 there, and a day under 30 s shows 0.
        std::snprintf(line, sizeof line, "  %s %4d min", isoDate(d.date).c_str(), (d.seconds + 30) / 60);
        add();
    }
    return out;
}

// Lists the children by place, with game and lesson names in each child's own language. A value of
// 0 for only takes them all; a place that does not exist leaves the array empty, which is still
// valid JSON.
std::string Progress::json(int today, int only) {
    // These words are the same whatever the child's language, so a program reading the JSON can
    // match on them. Their order is that of the states 0..2.
    static constexpr const char* kStates[3] = {"locked", "open", "won"};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    const auto dateOrNull = [&w](int date) {
        if (date > 0)
            w.String(isoDate(date).c_str());
        else
            w.Null();
    };
    w.StartObject();
    w.Key("format");
    w.String("kelvara-progress");
    w.Key("version");
    w.Int(1);
    w.Key("today");
    dateOrNull(today);
    w.Key("children");
    w.StartArray();
    for (int p = 1; p <= Profiles::count(); ++p) {
        if (only != 0 && p != only) continue;
        const Language language = Words::of(records().getIntegerForKey(Profiles::key(keys::kLanguage, p), 0));
        const Report r = read(p, language);
        w.StartObject();
        // This is the place, not the lasting id: it drops by one when a child before this one is
        // removed.
        w.Key("profile");
        w.Int(p);
        w.Key("name");
        w.String(r.name.c_str());
        w.Key("language");
        w.String(Words::code(language).c_str());
        w.Key("stars");
        w.Int(r.stars);
        w.Key("cards");
        w.Int(r.cards);
        w.Key("firstPlay");
        dateOrNull(r.firstPlay);
        w.Key("lastPlay");
        dateOrNull(r.lastPlay);
        w.Key("secondsToday");
        w.Int(r.secondsToday);
        w.Key("dailyLimitMinutes");
        w.Int(r.dailyLimit);
        w.Key("breakEveryMinutes");
        w.Int(r.breakEvery);
        w.Key("games");
        w.StartArray();
        for (int n = 1; n <= CustomVar::kGameCount; ++n) {
            w.StartObject();
            w.Key("game");
            w.Int(n);
            w.Key("name");
            w.String(gameName(n, language));
            w.Key("state");
            w.String(kStates[r.games[size_t(n - 1)]]);
            w.Key("tries");
            w.Int(r.tries[size_t(n - 1)]);
            w.Key("wins");
            w.Int(r.wins[size_t(n - 1)]);
            w.EndObject();
        }
        w.EndArray();
        w.Key("lessons");
        w.StartArray();
        for (int n = 1; n <= kLessonCount; ++n) {
            w.StartObject();
            w.Key("lesson");
            w.Int(n);
            w.Key("name");
            w.String(lessonName(n, language));
            w.Key("visited");
            w.Bool(r.lessonsSeen & (1 << (n - 1)));
            w.EndObject();
        }
        w.EndArray();
        w.Key("days");
        w.StartArray();
        for (const PlayTime::Day& d : r.days) {
            w.StartObject();
            w.Key("date");
            w.String(isoDate(d.date).c_str());
            w.Key("seconds");
            w.Int(d.seconds);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

namespace {

void countUp(const std::string& key) {
    records().setIntegerForKey(key, std::max(0, records().getIntegerForKey(key, 0)) + 1);
}

}  // namespace

// Only the tally moves; the game's state is a record of its own. A number outside 1..kGameCount is
// ignored.
void Progress::markStarted(int game) {
    if (game >= 1 && game <= CustomVar::kGameCount) countUp(Profiles::key(keys::gameTries(game)));
}

void Progress::markWon(int game) {
    if (game >= 1 && game <= CustomVar::kGameCount) countUp(Profiles::key(keys::gameWins(game)));
}

void Progress::markLessonSeen(int lesson) {
    if (lesson < 1 || lesson > kLessonCount) return;
    const std::string key = Profiles::key(keys::kLessonsSeen);
    const int seen = records().getIntegerForKey(key, 0);
    // Lesson n is bit n-1, the layout that lessonCount(), text() and json() read: lesson 3 is 4,
    // so a record of 1 becomes 5.
    const int bit = 1 << (lesson - 1);
    // Written only the first time, so revisiting a lesson costs no store write.
    if (!(seen & bit)) records().setIntegerForKey(key, seen | bit);
}

void Progress::markCardNotSaved() {
    // The card counter moved on for this card all the same, so from now on the count is kept
    // apart from it: what the counter said before this card.
    const std::string key = Profiles::key(keys::kCardsSaved);
    // Three cards saved leave the counter at 4, and a fourth that fails moves it to 5; 5 - 2 gives
    // the 3 that were saved. Once the count exists, a failed card leaves it as it is.
    if (!records().hasKey(key))
        records().setIntegerForKey(
            key, std::max(0, records().getIntegerForKey(Profiles::key(keys::kCardCounter), 1) - 2));
}

// A fourth card saved with no count yet finds the counter at 5 and stores 4; with a count of 3 it
// stores 4 as well. The floor of 1 holds because this card at least was saved.
void Progress::markCardSaved() {
    const std::string key = Profiles::key(keys::kCardsSaved);
    // Before the game counted cards, the counter (already past this card) told how many there were.
    const int cards = records().hasKey(key)
                          ? records().getIntegerForKey(key, 0) + 1
                          : std::max(1, records().getIntegerForKey(Profiles::key(keys::kCardCounter), 1) - 1);
    records().setIntegerForKey(key, cards);
}

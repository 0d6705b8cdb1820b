#include "app/progress/Progress.h"

#include <algorithm>
#include <bit>
#include <cstdio>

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
    return std::popcount(static_cast<unsigned>(lessonsSeen) & ((1u << kLessonCount) - 1));
}

const char* Progress::gameName(int game, Language language) {
    const catalogue::Screen* row = catalogue::game(game);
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
    for (int n = 1; n <= CustomVar::kGameCount; ++n)
        r.games[size_t(n - 1)] =
            std::clamp(records().getIntegerForKey(Profiles::key(keys::gameState(n), profile), 0), 0, 2);
    r.stars = std::max(0, records().getIntegerForKey(Profiles::key(keys::kStars, profile), 0));
    r.lessonsSeen = records().getIntegerForKey(Profiles::key(keys::kLessonsSeen, profile), 0);
    // Cards saved before the game counted them: the card counter started at 1 and went up by
    // one a card.
    const std::string cardsKey = Profiles::key(keys::kCardsSaved, profile);
    r.cards =
        records().hasKey(cardsKey)
            ? records().getIntegerForKey(cardsKey, 0)
            : std::max(0, records().getIntegerForKey(Profiles::key(keys::kCardCounter, profile), 1) - 1);
    return r;
}

const char* Progress::stateName(int state, Language language) {
    static constexpr words::Key kStates[3] = {"progress.locked", "progress.opened", "progress.won"};
    return Words::text(kStates[std::clamp(state, 0, 2)], language).c_str();
}

std::string Progress::text(const Report& r, Language language) {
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
        std::snprintf(line, sizeof line, "  %2d. %-22s %s", n, gameName(n, language),
                      stateName(r.games[size_t(n - 1)], language));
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
    return out;
}

void Progress::markLessonSeen(int lesson) {
    if (lesson < 1 || lesson > kLessonCount) return;
    const std::string key = Profiles::key(keys::kLessonsSeen);
    const int seen = records().getIntegerForKey(key, 0);
    const int bit = 1 << (lesson - 1);
    // Written only the first time, so revisiting a lesson costs no store write.
    if (!(seen & bit)) records().setIntegerForKey(key, seen | bit);
}

void Progress::markCardNotSaved() {
    // The card counter moved on for this card all the same, so from now on the count is kept
    // apart from it: what the counter said before this card.
    const std::string key = Profiles::key(keys::kCardsSaved);
    if (!records().hasKey(key))
        records().setIntegerForKey(
            key, std::max(0, records().getIntegerForKey(Profiles::key(keys::kCardCounter), 1) - 2));
}

void Progress::markCardSaved() {
    const std::string key = Profiles::key(keys::kCardsSaved);
    // Before the game counted cards, the counter (already past this card) told how many there were.
    const int cards = records().hasKey(key)
                          ? records().getIntegerForKey(key, 0) + 1
                          : std::max(1, records().getIntegerForKey(Profiles::key(keys::kCardCounter), 1) - 1);
    records().setIntegerForKey(key, cards);
}

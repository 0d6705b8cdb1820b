#include "app/progress/Progress.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string_view>

#include "app/CustomVar.h"
#include "app/captions/VoiceScripts.h"
#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "eng/storage/Records.h"

namespace {

eng::Records& records() {
    return eng::Records::instance();
}

struct Names {
    const char* id;
    const char* en;
};

// The games' names by the key their catalogue row gives, until the words table holds them.
struct GameName {
    std::string_view key;
    Names words;
};
constexpr GameName kGameNames[] = {
    {"game.wake_up", {"Bangun sahur", "Waking up for sahur"}},
    {"game.brush_teeth", {"Gosok gigi", "Brushing teeth"}},
    {"game.sahur_meal", {"Makan sahur", "The sahur meal"}},
    {"game.fast_intention", {"Niat puasa", "Intention to fast"}},
    {"game.put_away", {"Merapikan barang", "Putting things away"}},
    {"game.sort_rubbish", {"Memilah sampah", "Sorting rubbish"}},
    {"game.pick_fruit", {"Memetik buah", "Picking fruit"}},
    {"game.share_food", {"Berbagi makanan", "Sharing food"}},
    {"game.breakfast_prayer", {"Doa berbuka", "Breaking-fast prayer"}},
    {"game.mosque_areas", {"Area masjid", "Mosque areas"}},
    {"game.tarawih_rows", {"Saf tarawih", "Tarawih rows"}},
    {"game.sandals", {"Sandal", "Sandals"}},
    {"game.zakat", {"Zakat", "Zakat"}},
    {"game.takbir_band", {"Band takbir", "Takbir band"}},
    {"game.eid_intention", {"Niat salat Id", "Eid prayer intention"}},
    {"game.eid_morning", {"Pagi Lebaran", "Eid morning"}},
};

const char* pick(const Names& n, int language) {
    return language == 1 ? n.en : n.id;
}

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

const char* Progress::gameName(int game, int language) {
    const catalogue::Screen* row = catalogue::game(game);
    if (row == nullptr) return "";
    for (const GameName& g : kGameNames)
        if (g.key == row->nameKey) return pick(g.words, language);
    return row->nameKey;  // a game whose name is not written yet shows its key
}

const char* Progress::lessonName(int lesson, int language) {
    const auto* l = VoiceScripts::instance().lesson(lesson);
    return l ? (language == 1 ? l->titleEn.c_str() : l->titleId.c_str()) : "";
}

Progress::Report Progress::read(int profile, int language) {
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

std::string Progress::text(const Report& r, int language) {
    const bool en = language == 1;
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, en ? "Progress of %s\n" : "Kemajuan %s\n", r.name.c_str());
    out += line;
    std::snprintf(line, sizeof line, en ? "Stars: %d\n" : "Bintang: %d\n", r.stars);
    out += line;
    std::snprintf(line, sizeof line,
                  en ? "Games: %d of %d opened, %d won\n" : "Permainan: %d dari %d terbuka, %d menang\n",
                  r.gamesOpened(), CustomVar::kGameCount, r.gamesWon());
    out += line;
    static constexpr Names kStates[3] = {{"terkunci", "locked"}, {"terbuka", "opened"}, {"menang", "won"}};
    for (int n = 1; n <= CustomVar::kGameCount; ++n) {
        std::snprintf(line, sizeof line, "  %2d. %-22s %s\n", n, gameName(n, language),
                      pick(kStates[r.games[size_t(n - 1)]], language));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  en ? "Lessons visited: %d of %d\n" : "Pelajaran dikunjungi: %d dari %d\n", r.lessonCount(),
                  kLessonCount);
    out += line;
    for (int n = 1; n <= kLessonCount; ++n) {
        std::snprintf(line, sizeof line, "  %d. %-36s %s\n", n, lessonName(n, language),
                      r.lessonsSeen & (1 << (n - 1)) ? (en ? "visited" : "dikunjungi") : "-");
        out += line;
    }
    std::snprintf(line, sizeof line, en ? "Cards made: %d\n" : "Kartu dibuat: %d\n", r.cards);
    out += line;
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

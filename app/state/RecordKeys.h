#pragma once
// The keys of the game's records, each written once. A child's own records are reached through
// Profiles::key(key), which puts the child's prefix before them.

#include <string>

namespace keys {

inline constexpr const char* kLanguage = "LANGUAGE";         // 0 Indonesian, 1 English
inline constexpr const char* kStars = "userXp";              // stars earned, one a won game
inline constexpr const char* kCardCounter = "photoCounter";  // number of the next saved card
inline constexpr const char* kCardsSaved = "cardsSaved";     // cards saved, counted since we count them
inline constexpr const char* kCardFolder = "cardFolder";     // the family's choice of card folder
inline constexpr const char* kLessonsSeen = "lessonsSeen";   // bit n - 1 for lesson n
inline constexpr const char* kFirstRunNotice = "panelAwal";  // the first-run notice is still due
inline constexpr const char* kMusic = "MUSIC";               // background music wanted
inline constexpr const char* kEffects = "EFFECT";            // effects and voices wanted
// The family's, not a child's: "who is playing?" is asked at every start.
inline constexpr const char* kAskWhoPlays = "askWhoIsPlaying";

// The state of game n: 0 locked, 1 open, 2 cleared.
inline std::string gameState(int n) {
    return "state" + std::to_string(n);
}

// Per child: how often game n was started and won.
inline std::string gameTries(int n) {
    return "tries" + std::to_string(n);
}
inline std::string gameWins(int n) {
    return "wins" + std::to_string(n);
}
inline constexpr const char* kFirstPlay = "firstPlay";  // the first day played, as yyyymmdd
inline constexpr const char* kLastPlay = "lastPlay";    // the last day played, as yyyymmdd
// Time played a day, in a ring of days: slot i holds a day (yyyymmdd) and its seconds.
inline std::string playDay(int slot) {
    return "playDay" + std::to_string(slot);
}
inline std::string playSeconds(int slot) {
    return "playSecs" + std::to_string(slot);
}
inline constexpr const char* kDailyLimit = "playLimit";  // minutes a day, 0 for none
inline constexpr const char* kBreakEvery = "playBreak";  // minutes between breaks, 0 for none
// Volumes in percent, each kept per child.
inline constexpr const char* kMusicVolume = "volMusic";
inline constexpr const char* kEffectsVolume = "volEffects";
inline constexpr const char* kVoicesVolume = "volVoices";

// A child's records that are theirs rather than progress: a reset of the child's progress keeps
// these (every other record of the child starts again from its default, the history of play too).
inline constexpr const char* kKeptOnReset[] = {kLanguage,    kFirstRunNotice, kCardCounter,
                                               kCardsSaved,  kDailyLimit,     kBreakEvery,
                                               kMusicVolume, kEffectsVolume,  kVoicesVolume};

}  // namespace keys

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

// A child's records that are theirs rather than progress: a reset of the child's progress keeps
// these (every other record of the child starts again from its default).
inline constexpr const char* kKeptOnReset[] = {kLanguage, kFirstRunNotice, kCardCounter, kCardsSaved};

// The state of game n: 0 locked, 1 open, 2 cleared.
inline std::string gameState(int n) {
    return "state" + std::to_string(n);
}

}  // namespace keys

#pragma once
// What a child has done, for the parents: the games of the catalogue (locked, opened, won), the stars, the
// lessons seen and the cards made, read from one profile's records.

#include <array>
#include <string>
#include <vector>

#include "app/CustomVar.h"
#include "app/progress/PlayTime.h"
#include "words/WordsTable.h"

class Progress {
public:
    static constexpr int kLessonCount = 7;

    struct Report {
        std::string name;                                // the profile's name as shown
        std::array<int, CustomVar::kGameCount> games{};  // 0 locked, 1 open, 2 won
        int stars = 0;
        int lessonsSeen = 0;  // bit n - 1 for lesson n
        int cards = 0;
        // The history: how often each game was started and won, the first and last day played
        // (yyyymmdd, 0 for never), today's seconds, the days kept and the limits in force.
        std::array<int, CustomVar::kGameCount> tries{};
        std::array<int, CustomVar::kGameCount> wins{};
        int firstPlay = 0, lastPlay = 0;
        int secondsToday = 0;
        std::vector<PlayTime::Day> days;
        int dailyLimit = 0, breakEvery = 0;  // minutes, 0 for none

        int gamesOpened() const;  // open or won
        int gamesWon() const;
        int lessonCount() const;
    };

    // The report of profile n (its name in that language).
    static Report read(int profile, Language language);
    // The same as plain text, one line per fact, in that language.
    static std::string text(const Report& report, Language language);
    // Every child's report as one JSON object for schools' own tools (docs/progress.md): keys
    // and state names in English, names and game titles in each child's language.
    // only: that child's alone (0: every child).
    static std::string json(int today, int only = 0);
    // "2027-01-03" for 20270103; "" for 0.
    static std::string isoDate(int date);

    // Game n (1..kGameCount) was started by the current profile / won by it.
    static void markStarted(int game);
    static void markWon(int game);

    // The lesson (1..7) was shown to the current profile.
    static void markLessonSeen(int lesson);
    // A greeting card was saved by the current profile.
    static void markCardSaved();
    // A greeting card was not saved (or not copied where the family finds it) though it took a
    // number: it is not counted.
    static void markCardNotSaved();

    // Names the panel and the text share.
    static const char* gameName(int game, Language language);
    static const char* lessonName(int lesson, Language language);
    // 0 locked, 1 opened, 2 won.
    static const char* stateName(int state, Language language);
};

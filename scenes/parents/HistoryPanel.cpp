/*
 * Draws a fixed picture of one child's records: a single report is read at the start, and the
 * lines, the bars and the games are laid out from it. The chart takes two passes over the same
 * days, since the minutes of the busiest day must be known before a bar can be scaled. Nothing is
 * refreshed later; new figures need a new panel.
 */
#include "scenes/parents/HistoryPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GlobalVar.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/progress/Progress.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"

namespace parents {

namespace {

// The chart: its baseline, the tallest bar and the room of a day.
constexpr float kBase = 330, kTallest = 170, kPitch = 56, kBarPicture = 100;

}  // namespace

eng::Ref<HistoryPanel> HistoryPanel::create(float offset) {
    auto p = std::make_shared<HistoryPanel>();
    p->setName("history");
    p->build(offset);
    const Language lang = GlobalVar::language;
    const int me = Profiles::current();
    const Progress::Report r = Progress::read(me, lang);

    auto title = heading(word("progress.history") + ": " + r.name, 36);
    title->setPosition(512 + offset, 655);
    p->addChild(title);
    const std::string never = word("progress.never");
    char line[200];
    // A day of 0 means there was none and shows the word for never. The temporary strings behind
    // c_str() last until the call ends.
    std::snprintf(line, sizeof line, word("progress.first_last").c_str(),
                  r.firstPlay ? Progress::isoDate(r.firstPlay).c_str() : never.c_str(),
                  r.lastPlay ? Progress::isoDate(r.lastPlay).c_str() : never.c_str());
    addLine(p.get(), line, 24, kBrownDeep, {512 + offset, 605})->setName("firstLast");
    addLine(p.get(), word("progress.days"), 22, kInk, {512 + offset, 568});

    // The last two weeks up to the day in use, a bar a day; a day with no play has none.
    const int last = PlayTime::dayInUse(me);
    int minutes[kDaysShown] = {};
    // Starts at 1 and not 0, so that two weeks without play never divide by zero.
    int most = 1;
    for (int i = 0; i < kDaysShown; ++i) {
        // Runs from 13 days before the last day, at i = 0, to the last day itself at i = 13.
        const int date = PlayTime::addDays(last, i - (kDaysShown - 1));
        // Seconds are rounded to the nearest minute: 29 give 0, 30 give 1 and 90 give 2. A day
        // under half a minute therefore has no bar.
        for (const PlayTime::Day& d : r.days)
            if (d.date == date) minutes[i] = (d.seconds + 30) / 60;
        most = std::max(most, minutes[i]);
    }
    // Half of the 13 gaps lies left of the middle: 56 * 13 / 2 = 364, so the days run from 148 to
    // 876 plus the offset.
    const float left = 512 + offset - kPitch * (kDaysShown - 1) / 2.f;
    for (int i = 0; i < kDaysShown; ++i) {
        const int date = PlayTime::addDays(last, i - (kDaysShown - 1));
        const float x = left + kPitch * float(i);
        if (minutes[i] > 0) {
            auto bar = OrvikRes::createSprite("PlayTime/Bar.png");
            // Anchored at its foot, so that scaling lifts only the top.
            bar->setAnchorPoint({0.5f, 0});
            bar->setPosition(x, kBase);
            // The busiest day gets 170 / 100 = 1.7, and a day with half its minutes 0.85. The
            // floor of 0.08 keeps a very short day visible.
            bar->setScaleY(std::max(0.08f, kTallest * float(minutes[i]) / float(most) / kBarPicture));
            bar->setName("bar" + std::to_string(date));
            p->addChild(bar);
            addLine(p.get(), std::to_string(minutes[i]), 18, kInk,
                    {x, kBase + kTallest * float(minutes[i]) / float(most) + 12});
        }
        // The date is a number with the day in its last two digits and the month in the two
        // before: 20240307 gives 7/3.
        addLine(p.get(), std::to_string(date % 100) + "/" + std::to_string(date / 100 % 100), 17, kBrownDeep,
                {x, kBase - 14});
    }

    // Each game: its number, its mark and its wins out of its tries.
    static constexpr const char* kMarks[3] = {"Profiles/MarkLocked.png", "Profiles/MarkOpen.png",
                                              "Profiles/MarkWon.png"};
    constexpr int kColumns = 4;
    for (int n = 1; n <= CustomVar::kGameCount; ++n) {
        // Four to a row, filled from the left: game 6 has column 1 and row 1, which puts it at x
        // 320 plus the offset and y 228.
        const int column = (n - 1) % kColumns, row = (n - 1) / kColumns;
        const float x = 110 + offset + 210.f * float(column), y = 268 - 40.f * float(row);
        // The game's state is the index here, so it must stay from 0 to 2 in the order of kMarks.
        auto mark = OrvikRes::createSprite(kMarks[r.games[size_t(n - 1)]]);
        mark->setPosition(x, y);
        mark->setScale(0.7f);
        p->addChild(mark);
        std::snprintf(line, sizeof line, word("progress.tries").c_str(), r.wins[size_t(n - 1)],
                      r.tries[size_t(n - 1)]);
        addLine(p.get(), std::to_string(n) + ". " + line, 20, kInk, {x + 18, y}, eng::HAlign::Left)
            ->setName("game" + std::to_string(n));
    }
    return p;
}

}  // namespace parents

// Game 13 through the harness: people walking past, bags dragged onto them, the bar, the refill,
// the three endings and leaving while the scheduled functions run.

#include <algorithm>

#include "SceneFixture.h"
#include "eng/core/Random.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain13.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
// Seconds the opening lasts. The tests wait this long, or 0.05 s more, before they act; the first
// person is due 2 s after it, at 3.75 s.
constexpr double kOpening = 1.75;
// The polling loops add this once per stepped frame, so their limits read as seconds at 60 frames
// a second.
constexpr double kFrame = 1.0 / 60;
// A poor person without zakat walks off here.
constexpr float kWalkedOff = 1100 + kOffset;

class Game13 : public SceneFixture {
protected:
    void SetUp() override {
        // Seeded before the launch, so the screen's random draws repeat from run to run and a test
        // can wait for a particular kind of person.
        eng::seedRandom(13);
        launch(&SceneBermain13::scene);
    }

    SceneBermain13* game() const { return layer<SceneBermain13>(); }
    // The screen has been replaced by another one.
    bool left() const {
        const auto asked = scenes();
        // An empty list counts as not left. That lets a test clear the trace after a change of
        // screen and then use left() to catch a later one.
        return !asked.empty() && asked.back() != "SceneBermain13";
    }
    std::string frameOf(const eng::Sprite* s) const { return s ? s->frameName() : "(none)"; }

    // A bag on the table that can be picked up, or -1.
    int freeBag() const {
        // Given bags are hidden, and bags sliding in or travelling home run an action, so neither
        // kind counts. Of the others the lowest index is taken.
        for (int i = 0; i < SceneBermain13::kBags; ++i) {
            eng::Sprite* b = game()->bag(i);
            if (b->isVisible() && !b->isRunningAnyAction()) return i;
        }
        return -1;
    }
    // Drags bag i quickly onto a point (the person walks on meanwhile, so aim a little ahead).
    void dropBagAt(int i, eng::Vec2 at) {
        const eng::Vec2 from = game()->bag(i)->getPosition();
        h().drag(from.x, from.y, at.x, at.y, 0.1);
    }
    void giveTo(const eng::Sprite* person) {
        const int i = freeBag();
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_GE(i, 0) << "no bag on the table";
        // The drag lasts 0.1 s and people walk 200 units a second, so 20 units ahead is where the
        // person stands when the bag is let go.
        dropBagAt(i, person->getPosition() + eng::Vec2{20, 0});
    }
    // The first person on screen whose type matches, not yet served.
    eng::Sprite* waitForPerson(bool rich, double limit = 30) {
        // Looks before it steps, so someone already in range is returned without time passing.
        // Null means that the screen changed or the limit ran out, and callers must check for it.
        for (double t = 0; t < limit; t += kFrame) {
            if (left()) return nullptr;
            for (eng::Sprite* p : game()->people)
                if (p->getTag() != 0 && SceneBermain13::isRich(p->getTag()) == rich &&
                    p->getPositionX() > 80 && p->getPositionX() < 1000)
                    return p;
            h().stepFrames(1);
        }
        return nullptr;
    }
    // Serves every poor person as soon as it is well on screen, until `gifts` have been given.
    void servePoorUntil(int gifts) {
        // At least every second arrival is poor and arrivals are 2 s apart, so twenty gifts need
        // about 80 s; the limit of 200 stops a stuck game. Time spent in the drags is not counted
        // in t.
        for (double t = 0; t < 200 && game() && game()->gifts < gifts; t += kFrame) {
            if (left()) return;
            for (eng::Sprite* p : game()->people) {
                // A served person has tag 0 and the rich types are numbered below the poor ones,
                // so one comparison skips both.
                if (p->getTag() <= SceneBermain13::kLastRichType || p->getPositionX() < 80) continue;
                // With every bag hidden or still sliding in, the person is tried again at the next
                // frame.
                if (freeBag() < 0) break;
                giveTo(p);
                // The drag has run frames in which people may have been added or removed, so the
                // loop over them must end here instead of going on with stale iterators.
                break;
            }
            h().stepFrames(1);
        }
    }
};

TEST_F(Game13, OpeningIsFrozenThenPeopleComeEveryTwoSecondsWithOneWalkingLoop) {
    h().advance(1.0);
    const eng::Vec2 bag0 = game()->bag(0)->getPosition();
    h().drag(bag0.x, bag0.y, bag0.x + 100, bag0.y + 150, 0.2);
    EXPECT_EQ(game()->bag(0)->getPosition(), bag0) << "bags cannot be moved during the opening";
    EXPECT_TRUE(game()->frozen);

    // The first wait and the drag have used 1.2 s, so this stops at 1.8 s, just past the opening.
    // The next waits reach 3.7 s, 3.8 s and 5.8 s, around the arrivals due at 3.75 s and 5.75 s.
    h().advance(kOpening - 1.2 + 0.05);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(count("sfx/voices_id/game13tag2.ogg"), 1);
    h().advance(2.0 - 0.1);
    EXPECT_TRUE(game()->people.empty()) << "the first person comes 2 s after the opening";
    h().advance(0.1);
    ASSERT_EQ(game()->people.size(), 1u);
    // At 3.8 s the person is about 0.05 s old and some 10 units from its start at -150.
    EXPECT_NEAR(game()->people[0]->getPositionX(), -150, 20);
    h().advance(2.0);
    EXPECT_EQ(game()->people.size(), 2u);
    EXPECT_EQ(count("sfx/voices_id/game13tag2add.ogg"), 1) << "the third prompt 4 s after the opening";

    // Two people are walking by now, so a sound started for each of them would appear twice.
    const auto walking = effectTimes("sfx/jalan_sandal.ogg");
    ASSERT_EQ(walking.size(), 1u) << "the footsteps start once and loop";
    EXPECT_NE(game()->walkingSound, OrvikAudio::kNoHandle);
}

TEST_F(Game13, ARichPersonIsAlwaysFollowedByAPoorOneAndNoTypeComesTwiceInARow) {
    h().advance(kOpening + 0.05);
    auto* g = game();
    g->unschedule("bersihKanOrang");
    std::vector<int> types;
    for (int i = 0; i < 400; ++i) {
        // Called directly without stepping frames, so no time passes between the 400 arrivals and
        // back() is the newest one. The fixed seed makes the counts below repeatable.
        g->generateOrang(0);
        types.push_back(g->people.back()->getTag());
    }
    int rich = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        ASSERT_GE(types[i], 1);
        ASSERT_LE(types[i], 8);
        // The bool adds 1 or 0. As no two rich people may be neighbours, 200 of the 400 is the
        // most this can reach.
        rich += SceneBermain13::isRich(types[i]);
        if (i == 0) continue;
        EXPECT_NE(types[i], types[i - 1]) << "at " << i;
        if (SceneBermain13::isRich(types[i - 1])) {
            EXPECT_FALSE(SceneBermain13::isRich(types[i])) << "at " << i;
        }
    }
    EXPECT_GT(rich, 40) << "rich people still come";
    for (int type = 1; type <= 8; ++type)
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end())
            << "type " << type << " never came";
}

TEST_F(Game13, PicturesFollowTheTypeAndAnIndexOutsideTheTableShowsTheFirstPoorType) {
    auto* g = game();
    struct Row {
        int index;
        const char* walking;
        const char* smiling;
    };
    // An index is the type less one. The rows take the first and last picture of the four rich and
    // the four poor types, then the nearest index outside on either side. In the file names the
    // last digit is 1 for walking and 2 for smiling.
    const Row rows[] = {
        {0, "SceneBermain13/AniKaya11.png", "SceneBermain13/AniKaya12.png"},
        {3, "SceneBermain13/AniKaya41.png", "SceneBermain13/AniKaya42.png"},
        {4, "SceneBermain13/AniMiskin11.png", "SceneBermain13/AniMiskin12.png"},
        {7, "SceneBermain13/AniMiskin41.png", "SceneBermain13/AniMiskin42.png"},
        {-1, "SceneBermain13/AniMiskin11.png", "SceneBermain13/AniMiskin12.png"},
        {8, "SceneBermain13/AniMiskin11.png", "SceneBermain13/AniMiskin12.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        auto walking = eng::Sprite::createWithSpriteFrame(g->getSpriteframeMinta(row.index));
        auto smiling = eng::Sprite::createWithSpriteFrame(g->getSpriteframeSenyum(row.index));
        EXPECT_EQ(walking->frameName(), row.walking);
        EXPECT_EQ(smiling->frameName(), row.smiling);
    }
}

TEST_F(Game13, APoorPersonLeftWithoutZakatLosesTheGameTheMomentItWalksOff) {
    h().advance(kOpening);
    eng::Sprite* poor = nullptr;
    double arrived = 0;
    // If the first arrival is rich the next must be poor, so one comes within about 4 s. Stepping
    // before looking sets the arrival time in the very frame the person appears.
    for (double t = 0; t < 10 && !poor; t += kFrame) {
        h().stepFrames(1);
        for (eng::Sprite* p : game()->people)
            if (!SceneBermain13::isRich(p->getTag())) {
                poor = p;
                arrived = now();
            }
    }
    ASSERT_NE(poor, nullptr);
    h().advance(3.0);
    // The person should be at 450 by now; the tolerance of 8 is a little over two frames of
    // walking.
    EXPECT_NEAR(poor->getPositionX(), -150 + 200 * 3.0, 8) << "200 units a second";

    // The whole walk to x = 1271 takes 1421 / 200 = 7.1 s. Three seconds are gone, so about 4.1 s
    // remain, inside this limit of 6.
    for (double t = 0; t < 6 && !left(); t += kFrame) h().stepFrames(1);
    const auto asked = lines("scene");
    // The launch is the first scene line and the result screen the second; a third would mean that
    // the game ended twice.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneResult");
    // From x = -150 to offset + 1100 at 200 units a second, then at once.
    EXPECT_NEAR(asked.back().t - arrived, (kWalkedOff + 150) / 200.0, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 13);
    // Type 2 is a loss, type 1 a win.
    EXPECT_EQ(GlobalVar::resultsType, 2);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

TEST_F(Game13, TwentyGiftsToPoorPeopleWinWithTheBarAtEighty) {
    h().advance(kOpening);
    servePoorUntil(SceneBermain13::kGiftsToWin);
    ASSERT_FALSE(left()) << "no poor person walked off, no rich one was served";
    auto* g = game();
    ASSERT_EQ(g->gifts, 20);
    // servePoorUntil steps one frame after the last drop, so this is a frame late, well inside the
    // tolerance used below.
    const double twentieth = now();
    // The bar takes a moment to reach its new value, so it is read after a short wait, yet before
    // the result screen comes at 1.5 s.
    h().advance(0.3);
    EXPECT_TRUE(g->frozen);
    EXPECT_FLOAT_EQ(g->bar()->getPercentage(), 80) << "4 per gift";
    // A bag that is not accepted goes home with this sound, so none of the twenty drops missed its
    // person.
    EXPECT_EQ(count("sfx/bendaBalik.ogg"), 0);
    int thanks = 0;
    for (const char* v : {"orang5", "orang6", "orang7", "orang8"})
        thanks += count(std::string("sfx/voices_id/") + v + ".ogg");
    EXPECT_EQ(thanks, 20) << "every poor person thanks with its voice";
    EXPECT_FALSE(g->isScheduled("generateOrang"));
    EXPECT_FALSE(g->isScheduled("cekSalah"));

    for (double t = 0; t < 3 && !left(); t += kFrame) h().stepFrames(1);
    const auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneResult");
    EXPECT_NEAR(asked.back().t - twentieth, 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 13);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

TEST_F(Game13, APoorPersonServedSmilesCarriesTheBagAndCannotBeServedAgain) {
    h().advance(kOpening);
    eng::Sprite* poor = waitForPerson(false);
    ASSERT_NE(poor, nullptr);
    // Read before the gift, because serving sets the tag to 0 while the picture and the voice are
    // named after the type.
    const int type = poor->getTag();
    giveTo(poor);
    EXPECT_EQ(poor->getTag(), 0);
    EXPECT_EQ(game()->gifts, 1);
    EXPECT_EQ(game()->stock, 3);
    // Type 6, for example, gives AniMiskin22: 6 - 4 selects the second poor picture and the
    // closing 2 the smile. Its voice keeps the full number, orang6.
    EXPECT_EQ(frameOf(poor), "SceneBermain13/AniMiskin" + std::to_string(type - 4) + "2.png");
    EXPECT_EQ(count("sfx/voices_id/orang" + std::to_string(type) + ".ogg"), 1);
    ASSERT_NE(poor->getChildByName("zakatCarried"), nullptr);
    EXPECT_EQ(poor->getChildByName("zakatCarried")->getPosition(), (eng::Vec2{140, 130}));
    h().advance(0.25);
    EXPECT_FLOAT_EQ(game()->bar()->getPercentage(), 4);

    // A second bag on the same person goes home again.
    const int i = freeBag();
    const eng::Vec2 home = game()->bag(i)->getPosition();
    dropBagAt(i, poor->getPosition() + eng::Vec2{20, 0});
    EXPECT_EQ(game()->gifts, 1);
    EXPECT_EQ(count("sfx/bendaBalik.ogg"), 1);
    EXPECT_EQ(game()->bag(i)->getLocalZOrder(), 6) << "lifted while it travels back";
    // Moving home it cannot be picked up.
    h().advance(0.2);
    const eng::Vec2 midway = game()->bag(i)->getPosition();
    // A bag that could be grabbed here would end exactly 200 above midway. With this 0.1 s drag
    // and the waits around it, the bag gets 0.6 s to reach home.
    h().drag(midway.x, midway.y, midway.x, midway.y + 200, 0.1);
    EXPECT_NE(game()->bag(i)->getPositionY(), midway.y + 200);
    h().advance(0.3);
    EXPECT_EQ(game()->bag(i)->getPosition(), home);
    EXPECT_EQ(game()->bag(i)->getLocalZOrder(), 5);
    EXPECT_EQ(game()->stock, 3);
}

TEST_F(Game13, ABagGivenToARichPersonLosesAfterItsAnswer) {
    h().advance(kOpening);
    // Nobody is served during the wait, so a rich person has to come into range before the first
    // poor one walks off; otherwise this is null. A change of seed can upset that.
    eng::Sprite* rich = waitForPerson(true);
    ASSERT_NE(rich, nullptr);
    const int type = rich->getTag();
    const std::string walking = frameOf(rich);
    giveTo(rich);
    const double given = now();
    EXPECT_TRUE(game()->frozen);
    EXPECT_EQ(GlobalVar::resultsType, 2);
    EXPECT_EQ(count("sfx/voices_id/zonk.ogg"), 1);
    EXPECT_EQ(frameOf(rich), walking) << "the answer comes half a second later";
    h().advance(0.55);
    const std::string answer = "sfx/voices_id/orang" + std::to_string(type) + ".ogg";
    ASSERT_EQ(effectTimes(answer).size(), 1u);
    EXPECT_NEAR(effectTimes(answer)[0] - given, 0.5, 0.05);
    // Rich types start at 1, so type 3 gives AniKaya32 with nothing subtracted.
    EXPECT_EQ(frameOf(rich), "SceneBermain13/AniKaya" + std::to_string(type) + "2.png");
    EXPECT_TRUE(game()->isScheduled("cekSalah")) << "the checks run on until the game closes";

    for (double t = 0; t < 3 && !left(); t += kFrame) h().stepFrames(1);
    const auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneResult");
    // Unless a poor person walks off first, which ends it the same way a little earlier.
    EXPECT_LE(asked.back().t - given, 2.2 + 0.05);
    EXPECT_EQ(GlobalVar::resultsType, 2);
}

// The last bag of the table may end the game. The new bags still slide in, but the refill never
// wakes the ended game, so no later gift can change its result.
class Game13LastBag : public Game13 {
protected:
    void lastBagEnds(bool toRich, int resultsType) {
        h().advance(kOpening);
        auto* g = game();
        // Three bags already given; nineteen gifts so far when the last one wins.
        for (int i = 1; i < SceneBermain13::kBags; ++i) g->bag(i)->setVisible(false);
        // Set by hand to match the single visible bag, so the next gift empties the table and sets
        // off the refill.
        g->stock = 1;
        if (!toRich) g->gifts = SceneBermain13::kGiftsToWin - 1;

        eng::Sprite* first = waitForPerson(toRich);
        ASSERT_NE(first, nullptr);
        giveTo(first);
        EXPECT_EQ(g->stock, 4) << "the table is refilled";
        h().advance(0.1);
        EXPECT_TRUE(g->frozen);
        // The slide starts at 181 - 200 = -19, and a tenth of a second later the bag must still be
        // below 81.
        EXPECT_LT(g->bag(2)->getPositionY(), 181 - 100) << "bags slide up from 200 below";
        // The slide has to be over before giveTo is used again, since a moving bag is not free.
        h().advance(0.5);
        for (int i = 0; i < SceneBermain13::kBags; ++i) EXPECT_FLOAT_EQ(g->bag(i)->getPositionY(), 181);
        EXPECT_TRUE(g->frozen) << "still over";

        // Another person, whoever it is, cannot be given a bag any more.
        eng::Sprite* next = nullptr;
        for (eng::Sprite* p : g->people)
            if (p != first && p->getTag() != 0 && p->getPositionX() > 0 && p->getPositionX() < 1300) next = p;
        // There may be no one to try, and the checks after this hold either way. An accepted gift
        // would lower the stock to 3.
        if (next) giveTo(next);
        EXPECT_EQ(g->stock, 4);
        for (double t = 0; t < 3 && !left(); t += kFrame) h().stepFrames(1);
        ASSERT_EQ(scenes().size(), 2u);
        EXPECT_EQ(scenes().back(), "SceneResult");
        EXPECT_EQ(GlobalVar::resultsType, resultsType);
    }
};

TEST_F(Game13LastBag, GivenToARichPersonStillLoses) {
    lastBagEnds(true, 2);
}

TEST_F(Game13LastBag, MakingTheTwentiethGiftStillWins) {
    lastBagEnds(false, 1);
}

// Back leaves for the map even while frozen; the scheduled functions are stopped, so nothing of
// them runs on the old layer afterwards.
class Game13Back : public Game13 {
protected:
    void backAfter(double seconds) {
        h().advance(seconds);
        auto kept = game()->ref();  // the old layer stays inspectable after it is replaced
        auto* g = game();
        const size_t people = g->people.size();
        h().key(eng::KEY_BACK);
        const auto asked = lines("scene");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked.back().str("name"), "SceneMap");
        EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
        EXPECT_EQ(effects().back(), "sfx/touch.ogg");
        for (const char* fn : {"generateOrang", "bersihKanOrang", "cekSalah"})
            EXPECT_FALSE(g->isScheduled(fn)) << fn;

        h().clearTrace();
        // Long enough for six arrivals and for the whole 7.1 s walk, so a function still scheduled
        // would change the number of people or end the game.
        h().advance(12);
        EXPECT_EQ(g->people.size(), people) << "nobody comes or goes after leaving";
        EXPECT_EQ(count("sfx/jalan_sandal.ogg"), 0);
        EXPECT_FALSE(left()) << "no neglected person ends the game afterwards";
    }
};

TEST_F(Game13Back, DuringTheOpening) {
    backAfter(0.5);
}

TEST_F(Game13Back, WithPeopleWalking) {
    // At 6.75 s the arrivals of 3.75 s and 5.75 s are both on their way.
    backAfter(kOpening + 5);
}

}  // namespace

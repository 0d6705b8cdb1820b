// Game 7 through the harness: fruits into the basket, the first into the bin, drops beside both,
// the three prompts and the hand, the family's answers to taps, and the back key.

#include <algorithm>

#include "SceneFixture.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain07.h"

namespace {

// Plays the game through touches at fixed points and reads the outcome from three places: the
// harness's trace of sounds and scene changes, the scene's own counters, and the sprites. Touches
// do nothing during the opening, so tests wait, usually 1.2 s, before the first drag. clearTrace()
// starts the counts afresh, which decides whether the launch of the game itself still shows among
// the scenes. A drop is followed by a wait, because the scene is frozen while a fruit falls or
// slides back, and a finished game closes 1.5 s after its last fruit lands.
constexpr float kOffset = 171;
const eng::Vec2 kBasket{410 + kOffset, 376}, kBin{945 + kOffset, 405};
// Drop points well inside the zones above the containers.
const eng::Vec2 kIntoBasket{kBasket.x, kBasket.y + 60}, kIntoBin{kBin.x, kBin.y + 70};
// Stored without the horizontal shift; at() adds kOffset, so use at(i) for touches and not these
// numbers.
const eng::Vec2 kFruits[9] = {{260, 79},  {667, 172}, {114, 205}, {506, 96}, {827, 98},
                              {447, 243}, {871, 252}, {613, 295}, {252, 295}};
// The brother's and sister's points are pushed 40 outwards each, so the taps land 186 apart
// instead of 106 and neither is near the other figure.
const eng::Vec2 kBrother{602 + kOffset - 40, 502}, kSister{708 + kOffset + 40, 493},
    kGrandpa{227 + kOffset, 417};

// Fruit 5, for example, lies at (447 + 171, 243) = (618, 243). It is the starting place, which no
// longer holds once a fruit has been dropped into a container.
eng::Vec2 at(int i) {
    return {kFruits[i].x + kOffset, kFruits[i].y};
}

// SetUp launches the first game, so a test with a table calls restart() only from its second row
// on. The helpers look sprites up by node name on every call and keep no pointers, so they still
// work after a restart.
class Game07 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain07::scene); }
    // A fresh game, for tables of whole games.
    void restart() {
        // The order matters: the old game is torn down before the new one launches. The test
        // framework's own TearDown later closes the last game.
        TearDown();
        SetUp();
    }

    SceneBermain07* game() const { return layer<SceneBermain07>(); }
    // Gives null both for an unknown name and for a node that is not a sprite. fruit() passes that
    // on, and its callers use the result unchecked.
    eng::Sprite* sprite(const std::string& name) const { return dynamic_cast<eng::Sprite*>(h().find(name)); }
    eng::Sprite* fruit(int i) const { return sprite("buah" + std::to_string(i)); }
    std::string frameOf(const std::string& name) const {
        auto* s = sprite(name);
        // A missing sprite gives a name that matches no picture, so the comparison fails with a
        // readable message instead of a crash.
        return s ? s->frameName() : "(none)";
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the very start, and the resulting bool adds 0 or
        // 1. It serves for sounds with several variants, such as those beginning
        // "sfx/voices_id/true".
        for (const auto& e : effects()) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    // The effect ids stopped one by one.
    bool stopped(const std::string& path) const {
        // The stop records are matched by id, so the path is first turned into the ids it was
        // played under. One stopped playback is enough for true; a sound that was never played
        // gives false.
        for (const auto& e : lines("effect")) {
            if (e.str("path") != path) continue;
            for (const auto& s : lines("effect_stop"))
                if (s.doc["id"].GetInt() == e.doc["id"].GetInt()) return true;
        }
        return false;
    }
    void carry(eng::Vec2 from, eng::Vec2 to) { h().drag(from.x, from.y, to.x, to.y, 0.2); }
    void put(int i, eng::Vec2 where) {
        // Works only for a fruit still at its starting place. Tests that look at the fall itself
        // call carry() and do the waiting themselves.
        carry(at(i), where);
        h().advance(0.4);  // into the container, then the scene is free again
    }
};

TEST_F(Game07, NineFruitsInTheBasketWin) {
    h().advance(1.2);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Shows that the wait in put() was long enough; a drag made while frozen would be lost and
        // the counts below would be off.
        ASSERT_FALSE(game()->frozen);
        put(i, kIntoBasket);
        EXPECT_EQ(game()->jumlahBuah, i + 1);
        EXPECT_FALSE(fruit(i)->isVisible()) << "gone into the basket";
        EXPECT_NEAR(fruit(i)->getPositionY(), kBasket.y + 20, 0.5);
        EXPECT_NEAR(fruit(i)->getScale(), 0.3, 0.01);
    }
    EXPECT_EQ(count("sfx/taruh.ogg"), 9);
    EXPECT_EQ(countPrefix("sfx/voices_id/true"), 9);
    EXPECT_EQ(frameOf("kakekKepala"), "SceneBermain07/AniKakekKepalaBermain072.png");
    EXPECT_EQ(frameOf("cowok"), "SceneBermain07/KarakterAdikCowokBenarBermain07.png");
    EXPECT_EQ(frameOf("cewek"), "SceneBermain07/KarakterKakakCewekBenarBermain07.png");
    // After the ninth fruit the scene stays frozen, unlike after the first eight.
    EXPECT_TRUE(game()->frozen);
    h().advance(1.5);
    const auto asked = scenes();
    // The trace was not cleared, so the first entry is the launch of the game and the second the
    // result.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    // Measured from the last landing sound and not from the release, since the fall lies between
    // the two.
    EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/taruh.ogg").back(), 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 7);
    // 1 stands for a won game; the lost games below leave 2.
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

TEST_F(Game07, TheFirstFruitInTheBinEndsTheGameWithGrandfatherCross) {
    struct Row {
        int rightFirst;  // fruits in the basket before the bin
    };
    // One wrong fruit loses the game with nothing in the basket and equally after four right ones.
    // Fruit 8 is the wrong one, so it never clashes with fruits 0 to 3.
    const Row rows[] = {{0}, {4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rightFirst);
        // SetUp has already launched the game for the first row. Comparing addresses works because
        // the loop variable is a reference into the table.
        if (&row != &rows[0]) restart();
        h().advance(1.2);
        for (int i = 0; i < row.rightFirst; ++i) put(i, kIntoBasket);
        // Drops the launch and the earlier fruits from the trace, so the result is the only scene
        // expected further down.
        h().clearTrace();
        carry(at(8), kIntoBin);
        EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 1);
        EXPECT_EQ(frameOf("kakekKepala"), "SceneBermain07/AniKakekKepalaBermain071.png");
        EXPECT_EQ(frameOf("cowok"), "SceneBermain07/KarakterAdikCowokBermain07.png");
        EXPECT_EQ(frameOf("cewek"), "SceneBermain07/KarakterKakakCewekBermain07.png");
        EXPECT_EQ(frameOf("tempatSampah"), "SceneBermain07/AniTempatSampah2.png") << "open while it falls";
        h().advance(0.4);
        EXPECT_EQ(frameOf("tempatSampah"), "SceneBermain07/AniTempatSampah1.png") << "shut once it is in";
        EXPECT_FALSE(fruit(8)->isVisible());
        EXPECT_NEAR(fruit(8)->getPositionY(), kBin.y + 50, 0.5);
        EXPECT_TRUE(game()->frozen);
        // The fruits rest while the game closes.
        const int touches = count("sfx/touch.ogg");
        carry(at(7), kIntoBasket);
        EXPECT_EQ(count("sfx/touch.ogg"), touches);
        // The 1.5 s wait is still running here; the next advance carries the game past it.
        EXPECT_TRUE(scenes().empty());
        h().advance(1.2);
        const auto asked = scenes();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.back(), "SceneResult");
        EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/taruh.ogg").back(), 1.5, 0.05);
        EXPECT_EQ(GlobalVar::resultsType, 2);
        EXPECT_EQ(GlobalVar::resultsGame, 7);
    }
}

TEST_F(Game07, AFruitOutsideBothZonesGoesBackToWhereItLay) {
    h().advance(1.2);
    // In numbers: (683, 150), (581, 316) and (1266, 475). The second is 60 below the basket's
    // middle at 376, the third at the same height as kIntoBin but 150 to its right.
    const eng::Vec2 drops[] = {
        {512 + kOffset, 150},         // open lawn
        {kBasket.x, kBasket.y - 60},  // over the basket's lower half: the zone starts at its middle
        {kBin.x + 150, kBin.y + 70},  // beside the bin
    };
    for (const eng::Vec2& drop : drops) {
        SCOPED_TRACE(drop.y);
        h().clearTrace();
        carry(at(5), drop);
        EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
        // Nothing else can be picked up during the slide back. The fruit returns to order 0 only
        // when it has arrived.
        EXPECT_TRUE(game()->frozen);
        EXPECT_EQ(fruit(5)->getLocalZOrder(), 5) << "still above everything on its way back";
        h().advance(0.55);
        EXPECT_FALSE(game()->frozen);
        EXPECT_FLOAT_EQ(fruit(5)->getPositionX(), at(5).x);
        EXPECT_FLOAT_EQ(fruit(5)->getPositionY(), at(5).y);
        EXPECT_EQ(fruit(5)->getLocalZOrder(), 0);
        EXPECT_TRUE(fruit(5)->isVisible());
    }
    EXPECT_EQ(game()->jumlahBuah, 0);
    // The trace was cleared before each drop, so this speaks for the last one, beside the bin.
    EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 0);
    // put() starts from at(5), so it also proves that the returned fruit can be picked up again
    // there.
    put(5, kIntoBasket);
    EXPECT_EQ(game()->jumlahBuah, 1);
}

TEST_F(Game07, AFruitMeetingBothZonesGoesIntoTheBin) {
    // In the garden the two zones lie far apart; moved beside the bin, the basket shows the order.
    h().find("keranjang")->setPosition(kBin.x - 150, kBin.y);
    h().advance(1.2);
    // With the basket at x 966 and the bin at 1116, the drop at 1041 is 75 from each and 60 above
    // both middles.
    carry(at(6), {kBin.x - 75, kBin.y + 60});
    EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 1);
    EXPECT_EQ(game()->salah, 1);
    h().advance(0.4);
    // The resting x tells the containers apart: 1116 is the bin, 966 would be the basket.
    EXPECT_NEAR(fruit(6)->getPositionX(), kBin.x, 0.5);
    EXPECT_EQ(GlobalVar::resultsType, 2);
}

TEST_F(Game07, AFruitInTheBasketCannotBeTakenOutAgain) {
    h().advance(1.2);
    put(3, kIntoBasket);
    // Read from the sprite, because the fruit now lies in the basket and at(3) would touch bare
    // ground.
    const eng::Vec2 where = fruit(3)->getPosition();
    h().clearTrace();
    carry(where, kIntoBasket);
    h().advance(0.5);
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_EQ(game()->jumlahBuah, 1);
}

TEST_F(Game07, PromptsAndTheHandStopOnceAFruitIsInTheBasket) {
    struct Row {
        double firstFruitAt;  // 0: none
        bool second, third;   // "game7tag2", "game7tag3" played
    };
    // A fruit at 1.5 s comes before the second prompt, one at 7 s between the second and third,
    // and with none all three are heard.
    const Row rows[] = {{1.5, false, false}, {7.0, true, false}, {0, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstFruitAt);
        if (&row != &rows[0]) restart();
        if (row.firstFruitAt > 0) {
            h().advance(row.firstFruitAt);
            put(0, kIntoBasket);
        }
        // Brings every row to the same 10 s of its own game, however long the drag took.
        h().advance(10 - h().time());
        EXPECT_EQ(count("sfx/voices_id/game7tag1.ogg"), 1);
        EXPECT_EQ(count("sfx/voices_id/game7tag2.ogg"), row.second ? 1 : 0);
        EXPECT_EQ(count("sfx/voices_id/game7tag3.ogg"), row.third ? 1 : 0);
        auto* hand = sprite("hand");
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->isVisible(), row.third) << "the hand comes with the third prompt";
        if (row.firstFruitAt > 0) {
            EXPECT_TRUE(stopped("sfx/voices_id/game7tag1.ogg"));
            if (row.second) {
                EXPECT_TRUE(stopped("sfx/voices_id/game7tag2.ogg"));
            }
        }
    }
    // The hand travels from the hinted fruit to the basket; the first fruit touched hides it.
    auto* hand = sprite("hand");
    // The last row's game, without any fruit, is still running and its hand still moves. The start
    // is (618 + 30, 243 - 30) = (648, 213).
    const eng::Vec2 start = at(5) + eng::Vec2{30, -30};
    h().advance(8.7 + 1.5 - h().time());  // a whole round after the third prompt
    EXPECT_NEAR(hand->getPositionX(), start.x, 0.5);
    EXPECT_NEAR(hand->getPositionY(), start.y, 0.5);
    h().advance(0.7);
    EXPECT_NEAR(hand->getPositionX(), 470 + kOffset, 0.5);
    EXPECT_NEAR(hand->getPositionY(), 366, 0.5);
    // Pressed without release, to show that the touch alone hides the hand, before any drop.
    h().down(at(2).x, at(2).y);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(hand->isRunningAnyAction());
    h().up(at(2).x, at(2).y);
}

TEST_F(Game07, TheFamilyAnswersTapsGladlyOrCrossly) {
    struct Row {
        eng::Vec2 tap;
        const char* glad;   // the answer while grandfather is content
        const char* cross;  // after a fruit in the bin
    };
    const Row rows[] = {
        {kBrother, "sfx/hem_hem2.ogg", "sfx/voices_id/cowok_jangan.ogg"},
        {kSister, "sfx/hem_hem1.ogg", "sfx/voices_id/cewek_jangan.ogg"},
        {kGrandpa, "sfx/voices_id/orang5.ogg", "sfx/voices_id/kakek_marah.ogg"},
    };
    h().advance(1.2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glad);
        h().clearTrace();
        h().tap(row.tap.x, row.tap.y);
        h().tap(row.tap.x, row.tap.y);  // busy with the first answer
        // Comparing the whole list also proves that the second tap made no sound.
        EXPECT_EQ(effects(), std::vector<std::string>{row.glad});
        h().advance(1.5);
    }
    carry(at(0), kIntoBin);
    h().advance(0.4);
    ASSERT_TRUE(game()->frozen);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cross);
        h().clearTrace();
        h().tap(row.tap.x, row.tap.y);
        EXPECT_EQ(effects(), std::vector<std::string>{row.cross})
            << "answers still come while the game closes";
        // Kept short so that all three taps fit into the 1.5 s before the game closes.
        h().advance(0.3);
    }
    // The fruit in the bin is counted too, so jumlahBuah is not the number of right ones.
    EXPECT_EQ(game()->jumlahBuah, 1);
    h().advance(0.6);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneResult"});
}

TEST_F(Game07, TheOpeningTakesNoTouches) {
    // Well inside the opening; the other tests wait at least until 1.2 s.
    h().advance(0.3);
    carry(at(5), kIntoBasket);
    h().tap(kBrother.x, kBrother.y);
    h().advance(0.5);
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_EQ(count("sfx/hem_hem2.ogg"), 0);
    EXPECT_EQ(game()->jumlahBuah, 0);
    EXPECT_TRUE(fruit(5)->isVisible());
}

TEST_F(Game07, BackKeyLeavesForTheMapEvenWhileTheGameCloses) {
    const bool endFirst[] = {false, true};
    for (const bool& end : endFirst) {
        SCOPED_TRACE(end);
        if (&end != &endFirst[0]) restart();
        // Both moments are frozen ones: 0.3 s is in the opening, and 0.4 s after the wrong drop
        // the result is still pending.
        h().advance(end ? 1.2 : 0.3);
        if (end) {
            carry(at(0), kIntoBin);
            h().advance(0.4);
        }
        ASSERT_TRUE(game()->frozen);
        expectBackLeavesForTheMap();
    }
}

// Pictures of the interesting moments, to look at (written beside the test binary).
TEST_F(Game07, ScreensOfAGame) {
    // Late enough for the third prompt at 8.7 s, so the hand is in the picture.
    h().advance(9.5);
    EXPECT_TRUE(shot("game07-play.png"));
    h().down(at(1).x, at(1).y);
    h().move(kIntoBasket.x + 30, kIntoBasket.y + 40);
    h().advance(0.1);
    EXPECT_TRUE(shot("game07-drag.png"));
    h().up(kIntoBasket.x, kIntoBasket.y);
    h().advance(0.1);
    EXPECT_TRUE(shot("game07-right.png"));
    h().advance(0.5);
    carry(at(6), kIntoBin);
    h().advance(0.15);
    EXPECT_TRUE(shot("game07-wrong.png"));
}

}  // namespace

// Game 1 through the harness: rings on the clocks, the children's states, the toys, the ending and
// the back key.

#include <algorithm>

#include "SceneFixture.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain01.h"

namespace {

// Taps a game screen at fixed window positions and reads back its counters, node frames and trace.
// Each test launches its own screen and moves the clock by hand, so the waits between taps decide
// whether a touch meets a free or a busy object. The sounds and the scenes asked for come from the
// trace, which keeps the launch's own scene line until it is cleared; expected scene counts depend
// on that.
constexpr float kOffset = 171;  // (1366 - 1024) / 2
// Window coordinates: the design's x plus the offset, so the boy's clock at 90 is tapped at x =
// 261 and the girl's at 932 at x = 1103.
const eng::Vec2 kClockCowok{90 + kOffset, 444}, kClockCewek{932 + kOffset, 446};
const eng::Vec2 kChildCowok{338 + kOffset, 430}, kChildCewek{686 + kOffset, 430};
// A clock's bounce after a ring (it cannot be rung again meanwhile).
constexpr double kBounce = 1.5;

class Game01 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain01::scene); }

    // Looked up anew at each call; null once the running scene's layer is of another class, so the
    // tests use it only while this screen is up.
    SceneBermain01* game() const { return layer<SceneBermain01>(); }
    std::string frameOf(const char* node) const {
        auto* s = dynamic_cast<eng::Sprite*>(h().find(node));
        // A missing node, or one that is no sprite, gives a text that matches no picture, so the
        // comparison fails without a crash.
        return s ? s->frameName() : "(none)";
    }
    void ring(eng::Vec2 clock) {
        h().tap(clock.x, clock.y);
        // The extra 0.1 s carries the clock past its bounce, so the next ring is accepted.
        h().advance(kBounce + 0.1);
    }
};

TEST_F(Game01, EachRingBringsTheChildOneStepCloserToAwake) {
    // Lets the opening end before the first ring.
    h().advance(1.5);
    struct Row {
        int rings;
        const char* sound;  // null: the awake state plays none
        const char* pictures;
    };
    const Row rows[] = {
        {1, "sfx/ngorok.ogg", "SceneBermain01/AniKarakterAdikCowokTidur"},
        {2, "sfx/voices_id/cowoksetengahtidur.ogg", "SceneBermain01/AniKarakterAdikCowokTidurSetengah"},
        {3, "sfx/voices_id/cowoksetengahbangun.ogg", "SceneBermain01/AniKarakterAdikCowokBangunSetengah"},
        {4, nullptr, "SceneBermain01/AniKarakterAdikCowokBangun"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rings);
        // Drops the sounds of the earlier rows, and the launch's scene line too; that is why the
        // scene list can be empty at the end.
        h().clearTrace();
        h().tap(kClockCowok.x, kClockCowok.y);
        h().advance(0.8);  // into the state's animation
        EXPECT_EQ(game()->countCowok, row.rings);
        auto e = effects();
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.front(), "sfx/bell.ogg");
        if (row.sound) {
            EXPECT_EQ(count(row.sound), 1);
        } else {
            EXPECT_EQ(e.size(), 1u) << "the awake state is silent";
        }
        const std::string frame = frameOf("childCowok");
        EXPECT_EQ(frame.rfind(row.pictures, 0), 0u) << frame;
        // The prefix alone is not enough: "...CowokTidur" also begins "...CowokTidurSetengah". A
        // digit right after it proves that the frame belongs to this very state.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(frame[std::string(row.pictures).size()])))
            << frame;
        // With the 0.8 s above this makes 1.6 s per ring, just over the bounce.
        h().advance(kBounce - 0.7);
    }
    // Awake is the last state: more rings count no further and show it again, looping.
    ring(kClockCowok);
    EXPECT_EQ(game()->countCowok, 4);
    h().advance(5);
    EXPECT_EQ(frameOf("childCowok").rfind("SceneBermain01/AniKarakterAdikCowokBangun", 0), 0u);
    // The half-awake pictures share the "Bangun" prefix, so their suffix has to be ruled out
    // separately.
    EXPECT_EQ(frameOf("childCowok").find("Setengah"), std::string::npos);
    EXPECT_EQ(game()->countCewek, 0) << "the other child sleeps on";
    EXPECT_TRUE(scenes().empty()) << "one child awake does not end the game";
}

TEST_F(Game01, BothChildrenAwakeEndsInSuccessOneSecondLater) {
    h().advance(1.5);
    for (int i = 0; i < 4; ++i) {
        h().tap(kClockCowok.x, kClockCowok.y);
        h().tap(kClockCewek.x, kClockCewek.y);
        // The last round stops at 0.5 s, with the ending begun but the result not yet asked for;
        // the 0.6 s further down then passes the one-second mark.
        h().advance(i < 3 ? kBounce + 0.1 : 0.5);
    }
    EXPECT_EQ(count("sfx/bell.ogg"), 8);
    EXPECT_TRUE(game()->frozen);
    EXPECT_EQ(count("sfx/voices_id/ceweksetengahtidur.ogg"), 1);
    EXPECT_EQ(count("sfx/voices_id/ceweksetengahbangun.ogg"), 1);
    EXPECT_EQ(frameOf("childCewek").rfind("SceneBermain01/AniKarakterKakakCewekBangun", 0), 0u);
    h().advance(0.6);

    auto asked = scenes();
    // The trace was not cleared here, so the first entry is the screen under test and the second
    // is the result.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    const auto result = lines("scene").back().t;
    const auto lastBell = effectTimes("sfx/bell.ogg").back();
    EXPECT_NEAR(result - lastBell, 1.0, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 1);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0) << "reaching the result screen shows no interstitial";
}

// Every sound a full game plays is in the generated tree (a missing one plays as silence).
// Disabled until the boy's two state voices ("cowoksetengahtidur", "cowoksetengahbangun") are made.
TEST_F(Game01, EverySoundOfAFullGameIsGenerated) {
    h().advance(4);
    for (int i = 0; i < 4; ++i) {
        h().tap(kClockCowok.x, kClockCowok.y);
        h().tap(kClockCewek.x, kClockCewek.y);
        h().advance(kBounce + 0.1);
    }
    const auto played = effects();
    // The eight bells alone do not reach 12, so the children's state sounds must have been played
    // as well for the check below to mean anything.
    EXPECT_GE(played.size(), 12u);
    for (const auto& path : played) EXPECT_TRUE(eng::Files::exists(path)) << path;
}

TEST_F(Game01, HintHandsBobOverTheClocksThenFadeAway) {
    // Picks the hands out by their picture, in child order; the checks below rely on the boy's
    // clock having its hand first.
    auto hands = [this] {
        std::vector<eng::Sprite*> out;
        for (const auto& c : game()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->frameName() == "Tangan.png")
                out.push_back(s);
        return out;
    };
    h().advance(0.9);
    EXPECT_TRUE(hands().empty()) << "they come with the end of the opening";
    h().advance(0.3);
    ASSERT_EQ(hands().size(), 2u);
    const eng::Vec2 clocks[2] = {kClockCowok, kClockCewek};
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* hand = hands()[i];
        EXPECT_NEAR(hand->getPositionX(), clocks[i].x, 0.01);
        // The bob keeps each hand 120 to 140 units above its clock, with a little room for
        // rounding.
        EXPECT_GE(hand->getPositionY(), clocks[i].y + 120 - 0.01);
        EXPECT_LE(hand->getPositionY(), clocks[i].y + 140 + 0.01);
        EXPECT_FLOAT_EQ(hand->getRotation(), -135);
        EXPECT_TRUE(hand->isRunningAnyAction());
    }
    h().advance(3.1);  // 3 s after they came, then a 0.25 s fade
    for (eng::Sprite* hand : hands()) {
        EXPECT_EQ(hand->getOpacity(), 0);
        EXPECT_FALSE(hand->isRunningAnyAction());
    }
}

TEST_F(Game01, AClockStillBouncingCannotBeRung) {
    h().advance(1.5);
    h().tap(kClockCewek.x, kClockCewek.y);
    h().advance(0.5);
    h().tap(kClockCewek.x, kClockCewek.y);
    EXPECT_EQ(count("sfx/bell.ogg"), 1);
    EXPECT_EQ(game()->countCewek, 1);
    // Now 1.6 s after the accepted ring, so the bounce is over. The refused tap at 0.5 s did not
    // prolong it.
    h().advance(1.1);
    h().tap(kClockCewek.x, kClockCewek.y);
    EXPECT_EQ(count("sfx/bell.ogg"), 2);
    EXPECT_EQ(game()->countCewek, 2);
}

TEST_F(Game01, TouchingASleepingChildSnoresAgainOnlyAfterTwoSeconds) {
    // Touches work from the very start, during the opening too.
    h().advance(0.2);
    h().tap(kChildCewek.x, kChildCewek.y);
    EXPECT_EQ(count("sfx/ngorok.ogg"), 1);
    h().advance(1.0);
    // The other child is touched on purpose: the wait is shared, not kept per child.
    h().tap(kChildCowok.x, kChildCowok.y);
    EXPECT_EQ(count("sfx/ngorok.ogg"), 1) << "both children wait for the reaction to end";
    // Brings the time since the accepted touch to 2 s; the refused one in between did not restart
    // the wait.
    h().advance(1.0);
    h().tap(kChildCowok.x, kChildCowok.y);
    EXPECT_EQ(count("sfx/ngorok.ogg"), 2);
    EXPECT_EQ(game()->countCowok, 0);
    EXPECT_EQ(game()->countCewek, 0);
}

TEST_F(Game01, ToysReactOnceAtATimeAndNeverCount) {
    h().advance(1.5);
    struct Toy {
        const char* name;
        eng::Vec2 at;
        const char* sound;
        double busy;  // how long its reaction lasts
    };
    const Toy toys[] = {
        {"ball", {56 + kOffset, 55}, "sfx/bola.ogg", 1.3},
        {"doll", {914 + kOffset, 75}, "sfx/boneka.ogg", 2.0},
        {"girl's sandal", {910 + kOffset, 171}, "sfx/sandal.ogg", 2.0},
        {"boy's sandal", {115 + kOffset, 215}, "sfx/sandal.ogg", 2.0},
    };
    for (const Toy& toy : toys) {
        SCOPED_TRACE(toy.name);
        h().clearTrace();
        h().tap(toy.at.x, toy.at.y);
        // For the ball, the taps fall at 0, 1.0 and 1.4 s against a reaction of 1.3 s: accepted,
        // refused, accepted.
        h().advance(toy.busy - 0.3);
        h().tap(toy.at.x, toy.at.y);
        EXPECT_EQ(count(toy.sound), 1) << "busy while its reaction plays";
        h().advance(0.4);
        h().tap(toy.at.x, toy.at.y);
        EXPECT_EQ(count(toy.sound), 2) << "free again once it is over";
        // Lets the second reaction run out before the next toy; the two sandals share one sound,
        // so a late one could blur the counts.
        h().advance(toy.busy + 0.1);
    }
    EXPECT_EQ(game()->countCowok + game()->countCewek, 0);
    EXPECT_TRUE(scenes().empty());
}

TEST_F(Game01, BackKeyDuringTheOpeningLeavesForTheMapWithAnInterstitial) {
    h().advance(0.3);
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    auto asked = lines("scene");
    // No time has passed since the key press: the map is asked for at once, even while the screen
    // is frozen.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg") << "the touch sound survives the stop of every effect";
}

TEST_F(Game01, BackWhileTheGameIsEndingGoesToTheMapInstead) {
    h().advance(1.5);
    for (int i = 0; i < 4; ++i) {
        h().tap(kClockCowok.x, kClockCowok.y);
        h().tap(kClockCewek.x, kClockCewek.y);
        // Stops 0.3 s after the last rings, inside the one-second wait before the result.
        h().advance(i < 3 ? kBounce + 0.1 : 0.3);
    }
    ASSERT_EQ(GlobalVar::resultsType, 1);
    h().key(eng::KEY_BACK);
    // Runs to 1.8 s after the last rings, well past the moment the result was due, so a result
    // still pending would show up as a third scene.
    h().advance(1.5);
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneMap") << "the pending result is cancelled";
}

}  // namespace

// Game 15 through the harness: the imam's walk, the texts sliding up, the prompt and the three
// parts of the intention to the result screen, the sound button, and the back key that waits for
// the opening.

#include "PrayerGameFixture.h"
#include "scenes/games/SceneBermain15.h"

namespace {

const char* const kParts[] = {"sfx/voices_id/niat_sholat_idul_fitri1.ogg",
                              "sfx/voices_id/niat_sholat_idul_fitriadd1.ogg",
                              "sfx/voices_id/niat_sholat_idul_fitriadd2.ogg"};
constexpr double kPrompt = 4, kStarts[] = {6.3, 10.2, 14.4}, kClose = 18.4;
// From a press of the sound button to the close: 0.5 s, then 3.9 s, 4.2 s and 4 s.
constexpr double kRestartToClose = 12.6;

class Game15 : public PrayerGameFixture {
protected:
    void SetUp() override { start(&SceneBermain15::scene); }
    SceneBermain15* game() const { return layer<SceneBermain15>(); }
    eng::Vec2 at(const char* node) const { return h().find(node)->getPosition(); }
};

TEST_F(Game15, TheImamWalksInTheTextRisesAndTheIntentionWinsAt18Seconds) {
    until(0.5);
    EXPECT_TRUE(game()->frozen);
    EXPECT_EQ(lines("music").back().str("path"), "sfx/gameplaydoa.ogg");
    EXPECT_TRUE(startsOf("sfx/voices_id/game15tag.ogg").empty()) << "no prompt at the opening";
    EXPECT_GT(at("imam").x, 1366) << "off the right edge";
    EXPECT_LT(at("panel").y + 120, 0) << "below the bottom edge";
    until(1.05);
    EXPECT_FALSE(game()->frozen);
    ASSERT_EQ(startsOf("sfx/jalan_tuk_tuk.ogg").size(), 1u);
    EXPECT_NEAR(startsOf("sfx/jalan_tuk_tuk.ogg")[0], 1, 0.05);
    shot("game15_walking.png");

    until(3.05);
    EXPECT_EQ(at("imam"), (eng::Vec2{171 + 513, 420}));
    until(4.05);
    EXPECT_EQ(at("panel"), (eng::Vec2{171 + 512, 125}));
    EXPECT_EQ(at("arabic"), (eng::Vec2{171 + 512, 170}));
    EXPECT_EQ(at("latin"), (eng::Vec2{171 + 512, 71}));
    ASSERT_EQ(startsOf("sfx/voices_id/game15tag.ogg").size(), 1u);
    EXPECT_NEAR(startsOf("sfx/voices_id/game15tag.ogg")[0], kPrompt, 0.05);
    EXPECT_FALSE(soundButtonShown());
    until(kStarts[0] + 0.1);
    EXPECT_TRUE(soundButtonShown());
    shot("game15_reciting.png");

    until(kClose + 0.2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kParts[i]);
        ASSERT_EQ(startsOf(kParts[i]).size(), 1u);
        EXPECT_NEAR(startsOf(kParts[i])[0], kStarts[i], 0.05);
    }
    EXPECT_NEAR(leftAt("SceneResult"), kClose, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 15);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

TEST_F(Game15, SoundButtonStartsTheIntentionAgainAndCancelsAPendingClose) {
    const double press = kStarts[2] + 1;  // during the last part, with the close already due
    until(press);
    ASSERT_EQ(game()->nextScene, 1);
    tapSound();
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
    until(kClose + 1);
    EXPECT_EQ(leftAt("SceneResult"), -1);
    EXPECT_NEAR(startsOf(kParts[0]).back(), press + 0.5, 0.05);
    until(press + kRestartToClose + 0.2);
    EXPECT_NEAR(leftAt("SceneResult"), press + kRestartToClose, 0.05);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

TEST_F(Game15, SoundButtonCannotBePressedBeforeTheRecitation) {
    until(kPrompt + 1);
    tapSound();
    until(kStarts[0] + 0.1);
    EXPECT_EQ(startsOf(kParts[0]).size(), 1u);
    EXPECT_NEAR(startsOf(kParts[0])[0], kStarts[0], 0.05);
}

TEST_F(Game15, BackWaitsForTheOpeningThenLeavesForTheMap) {
    until(0.5);
    h().key(eng::KEY_BACK);
    EXPECT_EQ(leftAt("SceneMap"), -1) << "ignored while frozen";
    until(kStarts[2] + 1);  // even with the result already set
    h().key(eng::KEY_BACK);
    h().advance(1);
    EXPECT_NEAR(leftAt("SceneMap"), kStarts[2] + 1, 0.05);
    EXPECT_EQ(leftAt("SceneResult"), -1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

}  // namespace

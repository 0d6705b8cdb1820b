// Game 4 through the harness: the recitation's timeline to the result screen, the sound button
// that starts it again (also after it has ended), the faces, and the back key.

#include "PrayerGameFixture.h"
#include "scenes/games/SceneBermain04.h"

namespace {

constexpr const char* kPart1 = "sfx/voices_id/niat_berpuasa1.ogg";
constexpr const char* kPart2 = "sfx/voices_id/niat_berpuasaadd1.ogg";
constexpr const char* kPart3 = "sfx/voices_id/niat_berpuasaadd2.ogg";
// Opening 1 s + 2.33 s; parts 4.3 s, 3.8 s and 4.7 s; then 1.5 s to the close.
constexpr double kRecitation = 3.33, kEnd = kRecitation + 4.3 + 3.8 + 4.7, kClose = kEnd + 1.5;
// Only the stem of the picture's path; tests append the picture number and ".png", or compare just
// the start.
const std::string kBoy = "SceneBermain04/AniKarakterAdikCowokBermain04";
const std::string kGirl = "SceneBermain04/AniKarakterKakakCewekBermain04";

class Game04 : public PrayerGameFixture {
protected:
    void SetUp() override { start(&SceneBermain04::scene); }
    SceneBermain04* game() const { return layer<SceneBermain04>(); }
};

TEST_F(Game04, ListeningToTheWholeIntentionWinsTheGame) {
    until(0.5);
    EXPECT_EQ(startsOf("sfx/voices_id/game4tag.ogg").size(), 1u);
    ASSERT_FALSE(lines("music").empty());
    EXPECT_EQ(lines("music").back().str("path"), "sfx/gameplaydoa.ogg");
    EXPECT_TRUE(game()->frozen);
    until(1.05);
    EXPECT_FALSE(game()->frozen);
    EXPECT_FALSE(soundButtonShown()) << "it comes with the recitation";
    // `rfind(..., 0)` looks only at position 0, so this is a prefix test: whichever numbered
    // picture is showing passes.
    EXPECT_EQ(frameOf("faceCowok").rfind(kBoy, 0), 0u);
    shot("game04_opening.png");
    until(kRecitation + 1);
    shot("game04_reciting.png");

    until(kClose + 0.2);
    struct Part {
        const char* path;
        double at;
    };
    const Part parts[] = {{kPart1, kRecitation}, {kPart2, kRecitation + 4.3}, {kPart3, kRecitation + 8.1}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.path);
        const auto starts = startsOf(p.path);
        // Must be an ASSERT, because `starts[0]` below would read past an empty vector.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_NEAR(starts[0], p.at, 0.05);
    }
    EXPECT_NEAR(leftAt("SceneResult"), kClose, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 4);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

TEST_F(Game04, TheChildrenReciteWithClosedEyesAndLookUpWhenItEnds) {
    until(kRecitation + 0.1);
    EXPECT_TRUE(soundButtonShown());
    // Reciting: picture 3, with a blink (2) now and then, never the open eyes of picture 1.
    for (int i = 0; i < 15; ++i) {
        // The fifteen samples are 0.2 s apart, from 3.43 s to 6.23 s, so all fall within the first
        // part, which ends at 7.63 s.
        for (const auto& [node, stem] : {std::pair{"faceCowok", kBoy}, std::pair{"faceCewek", kGirl}}) {
            const std::string f = frameOf(node);
            EXPECT_TRUE(f == stem + "3.png" || f == stem + "2.png") << f;
        }
        h().advance(0.2);
    }
    until(kEnd + 0.1);
    EXPECT_TRUE(game()->frozen);
    // The next scene is already chosen here, though the close itself is still 1.4 s away.
    EXPECT_EQ(game()->nextScene, 1);
    EXPECT_EQ(frameOf("faceCowok"), kBoy + "1.png");
    EXPECT_EQ(frameOf("faceCewek"), kGirl + "1.png");
    // Stops at 17.23 s, before the close at 17.63 s, so the layer and its faces still exist.
    h().advance(1.0);
    EXPECT_EQ(frameOf("faceCowok"), kBoy + "1.png") << "a still picture, no longer animated";
}

TEST_F(Game04, SoundButtonStartsTheRecitationAgainFromItsFirstPart) {
    // 8.33 s; the second part runs from 7.63 s to 11.43 s.
    const double press = kRecitation + 5;  // during the second part
    until(press);
    tapSound();
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
    // Runs to 18.63 s, past the first chain's close at 17.63 s but well before the new one at
    // 23.13 s.
    until(kClose + 1);
    EXPECT_EQ(leftAt("SceneResult"), -1) << "the old chain was cancelled";
    const auto first = startsOf(kPart1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[1], press + 0.5, 0.05);
    // One start only: the old chain's third part, due at 11.43 s, never came, and the new one
    // starts at 8.83 + 8.1 = 16.93 s.
    ASSERT_EQ(startsOf(kPart3).size(), 1u);
    EXPECT_NEAR(startsOf(kPart3)[0], press + 0.5 + 8.1, 0.05);
    // 12.8 s is the three parts together (4.3 + 3.8 + 4.7), and 1.5 s the wait before the close.
    until(press + 0.5 + 12.8 + 1.5 + 0.2);
    EXPECT_NEAR(leftAt("SceneResult"), press + 0.5 + 12.8 + 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

TEST_F(Game04, SoundButtonAfterTheEndCancelsTheCloseAndRecitesAgainFrozen) {
    // 17.13 s, half a second before the pending close.
    until(kEnd + 1.0);
    ASSERT_TRUE(game()->frozen);
    tapSound();
    // The repeat starts at 17.13 + 0.5 = 17.63 s, the moment the cancelled close was due, so by
    // 18.13 s both outcomes would show.
    until(kClose + 0.5);
    EXPECT_EQ(leftAt("SceneResult"), -1);
    EXPECT_EQ(startsOf(kPart1).size(), 2u);
    EXPECT_TRUE(game()->frozen) << "it stays frozen until the recitation ends again";
    EXPECT_EQ(frameOf("faceCowok"), kBoy + "1.png") << "the faces keep the end's picture";
    until(kEnd + 1.0 + 0.5 + 12.8 + 1.5 + 0.2);
    EXPECT_NE(leftAt("SceneResult"), -1);
}

// The back button does not wait for `frozen`: the opening, the recitation and the ending alike.
class Game04Back : public Game04, public ::testing::WithParamInterface<double> {};

TEST_P(Game04Back, LeavesForTheMapWithAnInterstitial) {
    until(GetParam());
    h().key(eng::KEY_BACK);
    // For the latest press, at 16.63 s, these two seconds run past the close due at 17.63 s, so a
    // close left pending would appear in the trace.
    h().advance(2.0);
    EXPECT_NEAR(leftAt("SceneMap"), GetParam(), 0.05);
    EXPECT_EQ(leftAt("SceneResult"), -1) << "a pending close is cancelled";
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
}

// In turn: the frozen opening, the first part at 5.33 s, and the frozen wait between the end and
// the close.
INSTANTIATE_TEST_SUITE_P(AnyTime, Game04Back, ::testing::Values(0.3, kRecitation + 2, kEnd + 0.5));

}  // namespace

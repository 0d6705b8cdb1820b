// Game 9 through the harness: the prayer's four parts to the result screen, the children's faces,
// the sound button before it is shown, during the prayer and after the children smiled, and back.

#include "PrayerGameFixture.h"
#include "scenes/games/SceneBermain09.h"

namespace {

// Follows the prayer game along a fixed timetable: the opening, four spoken parts, the children's
// smiles and the change to the result screen. until() takes times counted from the start of the
// game, so expected moments are sums of the constants below. The sound button starts the prayer
// again 0.5 s after the press and moves everything after it, including the close. The children's
// heads tell the phases apart, since they are still during the prayer and animated before and
// after it.
const char* const kParts[] = {
    "sfx/voices_id/doa_berbuka_puasa1.ogg", "sfx/voices_id/doa_berbuka_puasaadd1.ogg",
    "sfx/voices_id/doa_berbuka_puasaadd2.ogg", "sfx/voices_id/doa_berbuka_puasaadd3.ogg"};
// The prayer starts 2.4 s in; its parts start 0, 3.5, 5.8 and 10.4 s later and it ends 14.1 s in.
constexpr double kPrayer = 2.4, kStarts[] = {0, 3.5, 5.8, 10.4}, kLength = 14.1,
                 kClose = kPrayer + kLength + 1.5;

// Valid for 0 to 3 only, as the letter is picked straight from the string: 2 gives
// "SceneBermain09/AniAnakCBermain09Kepala". Stray indices must be mapped before the call.
std::string headStem(int child) {
    return std::string("SceneBermain09/AniAnak") + "ABCD"[child] + "Bermain09Kepala";
}

class Game09 : public PrayerGameFixture {
protected:
    void SetUp() override { start(&SceneBermain09::scene); }
    SceneBermain09* game() const { return layer<SceneBermain09>(); }
    std::string head(int child) const { return frameOf(("head" + std::to_string(child)).c_str()); }
    // True only if all four heads show the picture with this ending and none runs an action; the
    // frame alone would not do, because a blinking head passes through the same picture.
    bool headsStill(const char* picture) const {
        for (int i = 0; i < 4; ++i) {
            auto* n = h().find("head" + std::to_string(i));
            if (head(i) != headStem(i) + picture || n->isRunningAnyAction()) return false;
        }
        return true;
    }
};

TEST_F(Game09, SayingTheWholePrayerWinsAbout18SecondsIn) {
    until(0.5);
    EXPECT_EQ(startsOf("sfx/voices_id/game9tag.ogg").size(), 1u);
    EXPECT_EQ(lines("music").back().str("path"), "sfx/gameplaydoa.ogg");
    EXPECT_TRUE(game()->frozen);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(h().find("head" + std::to_string(i))->isRunningAnyAction()) << i;
    shot("game09_opening.png");
    until(1.05);
    EXPECT_FALSE(game()->frozen);

    until(kPrayer + 1);
    EXPECT_TRUE(soundButtonShown());
    EXPECT_TRUE(headsStill("2.png")) << "eyes closed, still, while the prayer is said";
    shot("game09_praying.png");

    // This is 17.0 s, between the end of the prayer at 16.5 and the close at 18.0, so the win is
    // already recorded while the scene still runs.
    until(kPrayer + kLength + 0.5);
    EXPECT_EQ(game()->nextScene, 1);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_FALSE(game()->frozen) << "touches are still taken until it closes";
    EXPECT_TRUE(h().find("head2")->isRunningAnyAction()) << "the children smile and blink again";
    until(kClose + 0.2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kParts[i]);
        ASSERT_EQ(startsOf(kParts[i]).size(), 1u);
        // The parts are expected at 2.4, 5.9, 8.2 and 12.8 s.
        EXPECT_NEAR(startsOf(kParts[i])[0], kPrayer + kStarts[i], 0.05);
    }
    EXPECT_NEAR(leftAt("SceneResult"), kClose, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 9);
}

TEST_F(Game09, HeadAnimationsFollowTheirOwnFramesAndStrayIndicesAreChildD) {
    // The running numbers of the pictures, "...Kepala1.png" giving '1'.
    auto numbers = [](const eng::Ref<eng::Animate>& a) {
        std::string out;
        // ".png" takes the last four characters, so the fifth from the end is the number. This
        // holds for one-digit numbers only.
        for (const auto& f : a->getAnimation()->getFrames()) out += f->name()[f->name().size() - 5];
        return out;
    };
    struct Row {
        int child;
        const char* frames;
    };
    // Each string has 13 frames, which at 2.6 s in all makes 0.2 s a frame on average. The last
    // two rows, 7 and -1, lie outside the four children and must give the same as 3.
    const Row rows[] = {{0, "1111111211121"}, {1, "1212111111111"}, {2, "1112111211111"},
                        {3, "1211111121111"}, {7, "1211111121111"}, {-1, "1211111121111"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.child);
        auto a = game()->AnimateAnak(r.child);
        EXPECT_EQ(numbers(a), r.frames);
        EXPECT_FLOAT_EQ(a->getDuration(), 2.6f);
        const int who = r.child >= 0 && r.child <= 2 ? r.child : 3;
        EXPECT_EQ(a->getAnimation()->getFrames().front()->name().rfind(headStem(who), 0), 0u);
        // Go by the numbers here: getframeSenyum gives picture 2, the one the heads show during
        // the prayer, and getframeDoa gives picture 1.
        EXPECT_EQ(game()->getframeSenyum(r.child)->name(), headStem(who) + "2.png");
        EXPECT_EQ(game()->getframeDoa(r.child)->name(), headStem(who) + "1.png");
    }
}

TEST_F(Game09, SoundButtonIsOnlyThereOnceThePrayerHasBegun) {
    // Touches are already taken at this time, so it is the hidden button that makes the tap do
    // nothing, not the opening.
    until(1.5);
    tapSound();
    // The empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(effects().empty() || effects().back() != "sfx/touch.ogg");
    until(kPrayer + 0.3);
    EXPECT_EQ(startsOf(kParts[0]).size(), 1u) << "the hidden button changed nothing";
}

TEST_F(Game09, SoundButtonDuringThePrayerStartsItAgain) {
    // At 8.4 s, just after the third part began at 8.2. The new prayer starts at 8.9 and the game
    // closes at 24.5.
    const double press = kPrayer + 6;  // during the third part
    until(press);
    tapSound();
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
    EXPECT_TRUE(headsStill("2.png"));
    until(press + 0.5 + kLength + 1.5 + 0.2);
    ASSERT_EQ(startsOf(kParts[0]).size(), 2u);
    EXPECT_NEAR(startsOf(kParts[0])[1], press + 0.5, 0.05);
    // The old one was due at 12.8 s and the new one comes at 19.3, both before this check, so a
    // single start means the old timetable was dropped.
    ASSERT_EQ(startsOf(kParts[3]).size(), 1u) << "the old fourth part never came";
    EXPECT_NEAR(leftAt("SceneResult"), press + 0.5 + kLength + 1.5, 0.05);
}

TEST_F(Game09, SoundButtonAfterTheChildrenSmiledCancelsTheCloseAndWinsAgain) {
    // At 17.5 s, half a second before the game would close. The check at 19.0 finds it still open,
    // and the new close falls at 33.6.
    const double press = kPrayer + kLength + 1.0;
    until(press);
    ASSERT_EQ(game()->nextScene, 1);
    tapSound();
    EXPECT_TRUE(headsStill("2.png"));
    until(kClose + 1);
    EXPECT_EQ(leftAt("SceneResult"), -1);
    until(press + 0.5 + kLength + 1.5 + 0.2);
    EXPECT_NEAR(leftAt("SceneResult"), press + 0.5 + kLength + 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

// The back button does not wait for `frozen`: the opening, the prayer and the smiles alike.
class Game09Back : public Game09, public ::testing::WithParamInterface<double> {};

TEST_P(Game09Back, LeavesForTheMap) {
    until(GetParam());
    h().key(eng::KEY_BACK);
    h().advance(2.0);
    // Leaving is expected at the moment of the press itself, without any delay.
    EXPECT_NEAR(leftAt("SceneMap"), GetParam(), 0.05);
    // For the press at 17.2 s the wait runs to 19.2, past the close due at 18.0, so this shows
    // that the pending result was cancelled.
    EXPECT_EQ(leftAt("SceneResult"), -1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

INSTANTIATE_TEST_SUITE_P(AnyTime, Game09Back, ::testing::Values(0.2, kPrayer + 4, kPrayer + kLength + 0.7));

}  // namespace

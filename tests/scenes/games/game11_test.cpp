// Game 11 through the harness: the order of arrival, drops on the mats of the two rows, misses, the
// recitation at the end with its sound button, and the back key.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "SceneFixture.h"
#include "app/GlobalVar.h"
#include "eng/core/Files.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain11.h"

namespace {

// Seats twelve worshippers by simulated drags and follows the recitation that leads to the result
// screen. The tags carry the state: a worshipper's tag is its row, a mat's tag is the same row
// while it is free and 0 once taken, so freeMat finds a valid target by comparing the two. A test
// advances to kFirstArrives before it drags, since current is -1 in the opening and frozen stays
// true during a walk. The prayer tests start from placeAll, which stops the clock at the last drop
// so that later times count from there.
constexpr float kOffset = 171;  // (1366 - 1024) / 2
// Measured from the right edge, so it shifts by the whole extra width: 342 + 923 = 1265.
const eng::Vec2 kWaiting{2 * kOffset + 923, 355};
// From the start until the first worshipper stands on the panel: the opening, then a 1 s walk.
constexpr double kFirstArrives = 1.5 + 1.0 + 0.05;
// From a right drop until the next one stands on the panel.
constexpr double kNextArrives = 0.5 + 1.0 + 0.05;
// From the last right drop to the result screen: 0.5 s, then 1 + 1.8 + 5 + 2.8 + 4 s.
constexpr double kLastDropToResult = 0.5 + 14.6;

using W = SceneBermain11;

class Game11 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain11::scene); }

    SceneBermain11* game() const { return layer<SceneBermain11>(); }
    eng::Sprite* waiting() const { return game()->worshipper(game()->current); }
    int row() const { return waiting()->getTag(); }
    // The screen asked for after this one, or "" while the game is still on.
    std::string lastScene() const {
        auto s = scenes();
        return s.empty() || s.back() == "SceneBermain11" ? std::string() : s.back();
    }
    // Id of the first effect of that path, or -1.
    int effectId(const std::string& path) const {
        // The id ties a sound to a later effect_stop line, which names no path. It has to be
        // fetched before clearTrace removes the entry.
        for (const auto& l : lines("effect"))
            if (l.str("path") == path) return l.doc["id"].GetInt();
        return -1;
    }
    eng::Vec2 matAt(int i) const { return game()->mat(i)->getPosition(); }
    // The first free mat of a row (0 to 5 front, 6 to 11 back), or -1.
    int freeMat(int rowTag) const {
        // One comparison answers both questions, as a taken mat has tag 0 and matches neither row.
        for (int i = rowTag == W::kFrontRow ? 0 : 6, end = i + 6; i < end; ++i)
            if (game()->mat(i)->getTag() == rowTag) return i;
        return -1;
    }
    // Starts from the waiting place, so the current worshipper must have finished its walk.
    void dropAt(eng::Vec2 to) { h().drag(kWaiting.x, kWaiting.y, to.x, to.y, 0.3); }
};

TEST_F(Game11, EveryWorshipperComesOnceInAShuffledOrderWithTheRowOfItsPicture) {
    for (unsigned seed : {3u, 99u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        game()->generateJamaah();
        std::vector<std::string> pictures;
        for (int i = 0; i < W::kWorshippers; ++i) {
            const std::string name = game()->worshipper(i)->frameName();
            // stoi stops at the dot of the file name: "SceneBermain11/Jamaah7.png" gives 7, which
            // is above 6 and so belongs to the back row.
            const int n = std::stoi(name.substr(std::string("SceneBermain11/Jamaah").size()));
            EXPECT_EQ(game()->worshipper(i)->getTag(), n <= 6 ? W::kFrontRow : W::kBackRow) << name;
            pictures.push_back(name);
        }
        // unique compares neighbours only, so equal names have to be brought together first.
        std::sort(pictures.begin(), pictures.end());
        EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end()) << "no picture twice";
    }
}

TEST_F(Game11, TheFirstWorshipperWalksInAfterTheOpeningAndNothingMovesBefore) {
    // 0.8 s plus the 0.3 s drag is 1.1 s, still inside the 1.5 s opening. The 0.5 s below leads to
    // 1.6 s, when the walk has begun, and one more second to 2.6 s, when it is over.
    h().advance(0.8);
    h().drag(kWaiting.x, kWaiting.y, matAt(0).x, matAt(0).y, 0.3);
    EXPECT_EQ(count("sfx/touch.ogg"), 0) << "the opening takes no touch";
    EXPECT_EQ(game()->current, -1);
    h().advance(0.5);
    ASSERT_EQ(game()->current, 0);
    EXPECT_TRUE(game()->frozen);
    EXPECT_EQ(game()->waitingPanel()->getPosition(), (eng::Vec2{2 * kOffset + 900, 380}));
    h().advance(1.0);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(waiting()->getPosition(), kWaiting);
    // 342 + 1223 = 1565, beyond the screen width of 1366.
    EXPECT_EQ(game()->worshipper(1)->getPositionX(), 2 * kOffset + 1223) << "the next waits off screen";
    shot("game11_waiting.png");
}

TEST_F(Game11, TwelveOnTheirMatsThenTheIntentionIsRecitedAndTheGameIsWon) {
    h().advance(kFirstArrives);
    // Taken here because the loop clears the trace before its first drop.
    int firstQuestId = effectId("sfx/voices_id/game11tag2.ogg");
    ASSERT_GE(firstQuestId, 0);
    for (int i = 0; i < W::kWorshippers; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(game()->current, i);
        ASSERT_FALSE(game()->frozen);
        const int m = freeMat(row());
        ASSERT_GE(m, 0);
        h().clearTrace();
        dropAt(matAt(m));
        EXPECT_EQ(count("sfx/taruh.ogg"), 1);
        EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
        // Set to 0 at the drop, so the next call of freeMat passes over this mat.
        EXPECT_EQ(game()->mat(m)->getTag(), 0) << "the mat is taken";
        eng::Sprite* w = game()->worshipper(i);
        // A seated worshipper is half size and 15 units below the centre of its mat.
        EXPECT_EQ(w->getPosition(), (matAt(m) - eng::Vec2{0, 15}));
        EXPECT_FLOAT_EQ(w->getScale(), 0.5f);
        const auto stops = lines("effect_stop");
        if (i == 0) {
            ASSERT_EQ(stops.size(), 1u) << "the repeated instruction is cut off";
            EXPECT_EQ(stops[0].doc["id"].GetInt(), firstQuestId);
        } else {
            EXPECT_TRUE(stops.empty()) << "and only once";
        }
        if (i == 5) shot("game11_rows.png");
        // Left out after the twelfth, so that the clock for the recitation starts exactly at the
        // last drop.
        if (i + 1 < W::kWorshippers) h().advance(kNextArrives);
    }
    h().clearTrace();
    // 0.5 + 1 + 1.8 = 3.3 s after the last drop the first recording begins, so 3.4 s catches it
    // just started.
    h().advance(3.4);  // panel and texts rise, the title voice, then the first recording
    shot("game11_intention.png");
    EXPECT_TRUE(game()->node(W::kTextPanel)->isVisible());
    EXPECT_EQ(game()->node(W::kTextArab)->getPosition(), (eng::Vec2{512 + kOffset, 180}));
    // 342 + 1200 = 1542: the panel has left the screen to the right.
    EXPECT_EQ(game()->waitingPanel()->getPositionX(), 2 * kOffset + 1200);
    EXPECT_TRUE(game()->node(W::kSoundButton)->isVisible());
    // Stops at 15.0 s, 0.1 s before the result is due at 15.1 s; the next 0.2 s passes that
    // moment.
    h().advance(kLastDropToResult - 3.4 - 0.1);
    EXPECT_EQ(lastScene(), "");
    h().advance(0.2);
    ASSERT_EQ(lastScene(), "SceneResult");
    const std::vector<std::string> order = {
        "sfx/voices_id/game11tag3.ogg", "sfx/voices_id/niat_sholat_tarawih1.ogg",
        "sfx/voices_id/niat_sholat_tarawihadd1.ogg", "sfx/voices_id/niat_sholat_tarawihadd2.ogg"};
    // Running sums of the steps after the last drop: 0.5 + 1 = 1.5, + 1.8 = 3.3, + 5 = 8.3, + 2.8
    // = 11.1.
    const double expected[] = {1.5, 3.3, 8.3, 11.1};
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(order[k]);
        const auto t = effectTimes(order[k]);
        ASSERT_EQ(t.size(), 1u);
        // The moment of the last drop is worked out backwards from the scene request, so these
        // offsets are checked against the end of the game and not against the start of the trace.
        EXPECT_NEAR(t[0] - (lines("scene").back().t - kLastDropToResult), expected[k], 0.05);
    }
    for (const auto& path : effects()) EXPECT_TRUE(eng::Files::exists(path)) << path;
    EXPECT_EQ(GlobalVar::resultsGame, 11);
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

struct Miss {
    // Also becomes the name of the test case, so it may hold only letters, digits and underscores,
    // and must differ from the others.
    const char* what;
    // Readies the mats and returns where the waiting worshipper is dropped.
    std::function<eng::Vec2(SceneBermain11*, int row)> setUp;
};

class Game11Miss : public Game11, public ::testing::WithParamInterface<Miss> {};

TEST_P(Game11Miss, SendsTheWorshipperBackGrowingToFullSize) {
    h().advance(kFirstArrives);
    // Called after the arrival, because the row of the first worshipper depends on the shuffle.
    const eng::Vec2 to = GetParam().setUp(game(), row());
    int tags[W::kWorshippers];
    // Copied after setUp, which may mark a mat as taken; the later comparison then shows what the
    // drop itself changed.
    for (int i = 0; i < W::kWorshippers; ++i) tags[i] = game()->mat(i)->getTag();
    dropAt(to);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_EQ(count("sfx/taruh.ogg"), 0);
    EXPECT_TRUE(game()->frozen);
    for (int i = 0; i < W::kWorshippers; ++i) EXPECT_EQ(game()->mat(i)->getTag(), tags[i]);
    // The way back takes about a second, and the worshipper cannot be dragged until it ends.
    h().advance(1.05);
    EXPECT_EQ(waiting()->getPosition(), kWaiting);
    EXPECT_FLOAT_EQ(waiting()->getScale(), 1.0f);
    EXPECT_FALSE(game()->frozen);
    // The same worshipper waits again; a miss does not bring on the next one.
    EXPECT_EQ(game()->current, 0);
    EXPECT_TRUE(lastScene().empty()) << "a miss never loses";
}

INSTANTIATE_TEST_SUITE_P(Mats, Game11Miss,
                         ::testing::Values(Miss{"OtherRow",
                                                [](SceneBermain11* g, int row) {
                                                    // Mat 8 lies in the back row and mat 2 in the front
                                                    // row, so both are free but wrong for the worshipper
                                                    // given.
                                                    return g->mat(row == W::kFrontRow ? 8 : 2)->getPosition();
                                                }},
                                           Miss{"TakenMat",
                                                [](SceneBermain11* g, int row) {
                                                    eng::Node* m = g->mat(row == W::kFrontRow ? 3 : 9);
                                                    // Marks a mat of the right row as taken by hand,
                                                    // without seating anybody on it.
                                                    m->setTag(0);
                                                    return m->getPosition();
                                                }},
                                           Miss{"TakenMatBeforeAFreeOne",
                                                [](SceneBermain11* g, int row) {
                                                    const int first = row == W::kFrontRow ? 0 : 6;
                                                    g->mat(first)->setTag(0);
                                                    // Halfway between two neighbouring mats, of which
                                                    // the first is taken. A miss is expected although
                                                    // the second one is free.
                                                    return (g->mat(first)->getPosition() +
                                                            g->mat(first + 1)->getPosition()) *
                                                           0.5f;
                                                }},
                                           Miss{"BesideEveryMat",
                                                [](SceneBermain11*, int) {
                                                    return eng::Vec2{kOffset + 900, 600};
                                                }}),
                         [](const ::testing::TestParamInfo<Miss>& p) { return std::string(p.param.what); });

class Game11Prayer : public Game11 {
protected:
    // Places every worshipper; returns when the last one has been dropped.
    void placeAll() {
        h().advance(kFirstArrives);
        for (int i = 0; i < W::kWorshippers; ++i) {
            dropAt(matAt(freeMat(row())));
            if (i + 1 < W::kWorshippers) h().advance(kNextArrives);
        }
    }
};

TEST_F(Game11Prayer, TheSoundButtonInTheLastStepRestartsTheRecitationAndTheGameEndsAfterIt) {
    placeAll();
    // Adds up to 12.1 s; the last recording began at 11.1 s and the game would close at 15.1 s, 3
    // s from here.
    h().advance(0.5 + 1.0 + 1.8 + 5.0 + 2.8 + 1.0);  // one second into the last recording
    ASSERT_EQ(game()->nextScene, 1);
    h().clearTrace();
    eng::Node* sound = game()->node(W::kSoundButton);
    h().tap(sound->getPositionX(), sound->getPositionY());
    EXPECT_EQ(lines("effects_stop_all").size(), 1u);
    EXPECT_EQ(count("sfx/touch.ogg"), 1);
    // Longer than the 3 s that were left, so a closing that had survived the tap would show up as
    // a scene request.
    h().advance(3.5);
    EXPECT_EQ(lastScene(), "") << "the pending closing is cancelled";
    EXPECT_EQ(count("sfx/voices_id/niat_sholat_tarawih1.ogg"), 1);
    // The new run takes 0.5 + 5 + 2.8 + 4 = 12.3 s from the tap. With 3.5 s already gone this
    // stops at 12.2 s, and the 0.2 s below crosses the end.
    h().advance(0.5 + 5.0 + 2.8 + 4.0 - 3.5 - 0.1);
    EXPECT_EQ(lastScene(), "");
    h().advance(0.2);
    EXPECT_EQ(lastScene(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsType, 1);
}

TEST_F(Game11Prayer, TouchesDuringTheRecitationMoveNothing) {
    placeAll();
    h().advance(3.0);
    h().clearTrace();
    // Where the divider and the placed worshippers are: nothing may be picked up any more.
    for (eng::Node* n : {game()->node(W::kDivider), static_cast<eng::Node*>(game()->worshipper(11))}) {
        const eng::Vec2 at = n->getPosition();
        // Aims well away from the start, so a node that followed the finger could not end where it
        // began.
        h().drag(at.x, at.y, at.x + 200, at.y + 100, 0.3);
        EXPECT_EQ(n->getPosition(), at);
    }
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
}

TEST_F(Game11, BackKeyLeavesForTheMapEvenWhileFrozen) {
    // Between 1.5 s, when the walk begins, and 2.5 s, when it ends and frozen is lifted.
    h().advance(2.0);  // the first worshipper walks in
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    // Read without advancing the clock: the key press alone must ask for the map.
    EXPECT_EQ(lastScene(), "SceneMap");
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

}  // namespace

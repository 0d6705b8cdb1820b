// Game 10 through the harness: the dealing of the children, right and wrong drops on the two areas,
// drops beside them, the whole game to the result screen and the back key.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "SceneFixture.h"
#include "app/GlobalVar.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/core/Files.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain10.h"

namespace {

// Plays the game through simulated touches and stepped time, then compares the scene's state, its
// sprites and the recorded sounds, scene requests and host calls with what each drop should cause.
// The fixture launches the scene before each test, and a test then advances past the opening and
// the walk, because a child can be dragged only once it stands. The place to drop comes from the
// tag of the current child, so the tests hold for whatever order the children were dealt in. Two
// parameterised fixtures built on it run the losing drop and the back key in both variants.
constexpr float kOffset = 171;  // (1366 - 1024) / 2
const eng::Vec2 kStop{530 + kOffset, 376};
// These positions fit the 1366 wide window only: 2 * 171 + 840 = 1182 is as far from the right
// edge as 184 is from the left.
const eng::Vec2 kAreaPutra{2 * kOffset + 840, 384}, kAreaPutri{184, 384};
// From the start until the first child stands in the middle: the opening, then a 2 s walk.
constexpr double kFirstChildWaits = 2.1 + 2.0 + 0.05;
// From a right drop until the next child stands: 1.5 s of feedback, then the walk.
constexpr double kNextChildWaits = 1.5 + 2.0 + 0.05;

// The helpers that look at the waiting child need current to be a child's index. It is -1 during
// the opening, so advance by kFirstChildWaits before using them.
class Game10 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain10::scene); }

    // Looked up on each call instead of being kept, because some tests launch the scene a second
    // time.
    SceneBermain10* game() const { return layer<SceneBermain10>(); }
    eng::Sprite* waiting() const { return game()->child(game()->current); }
    int side() const { return waiting()->getTag(); }
    eng::Vec2 areaOf(int tag) const { return tag == SceneBermain10::kPutra ? kAreaPutra : kAreaPutri; }
    // A missing node and a node that is no sprite both give "(none)", so a comparison fails with a
    // readable text instead of following a null pointer.
    std::string frameOf(const char* node) const {
        auto* s = dynamic_cast<eng::Sprite*>(h().find(node));
        return s ? s->frameName() : "(none)";
    }
    // The screen asked for after this one, or "" while the game is still on.
    std::string lastScene() const {
        // The game's own entry counts as no request, and so does an empty list, which is what a
        // test sees after clearing the trace.
        auto s = scenes();
        return s.empty() || s.back() == "SceneBermain10" ? std::string() : s.back();
    }
    // A sound missing from the generated tree would play as silence.
    void expectPlayedSoundsExist() const {
        for (const auto& path : effects()) EXPECT_TRUE(eng::Files::exists(path)) << path;
    }
    // The drag starts at the middle, so it picks up the child only if that child already stands
    // there and the game is not frozen.
    void dropAt(eng::Vec2 to) { h().drag(kStop.x, kStop.y, to.x, to.y, 0.3); }
    // Drops the waiting child on its own side and waits for the next one to stand.
    void dropRight() {
        dropAt(areaOf(side()));
        h().advance(kNextChildWaits);
    }
};

TEST_F(Game10, TheTwentyChildrenAreTheShuffledKindsTwiceThenTheFirstFourAgain) {
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        game()->generateAnak();
        // Kinds run from 0 to 7, and those below 4 belong to kPutra: 3 is a boy, 4 a girl. Twenty
        // places are filled as 8 + 8 + 4, so places 8 to 15 repeat 0 to 7, and 16 to 19 repeat 0
        // to 3.
        const int* k = game()->kinds;
        int sorted[8];
        std::copy(k, k + 8, sorted);
        std::sort(sorted, sorted + 8);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(sorted[i], i) << "each kind once in the first eight";
        EXPECT_TRUE(std::equal(k, k + 8, k + 8));
        EXPECT_TRUE(std::equal(k, k + 4, k + 16));
        for (int i = 0; i < SceneBermain10::kChildren; ++i) {
            eng::Sprite* c = game()->child(i);
            EXPECT_EQ(c->getTag(), k[i] < 4 ? SceneBermain10::kPutra : SceneBermain10::kPutri);
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the name begins with this prefix.
            EXPECT_EQ(c->frameName().rfind(
                          k[i] < 4 ? "SceneBermain10/AniAnakPutra" : "SceneBermain10/AniAnakPutri", 0),
                      0u);
            EXPECT_TRUE(c->isRunningAnyAction()) << "walking on the spot above the screen";
        }
    }
}

TEST_F(Game10, ShuffleKeepsTheValuesAndLeavesShortListsAlone) {
    int none[1] = {42};
    SceneBermain10::shuffle(none, 0);
    SceneBermain10::shuffle(none, 1);
    EXPECT_EQ(none[0], 42);
    // One shuffle may by chance leave both ends in place, so the result is gathered over nineteen
    // seeds and a single moved end is enough.
    bool moved = false;
    for (unsigned seed = 1; seed < 20; ++seed) {
        std::srand(seed);
        int v[5] = {0, 1, 2, 3, 4};
        SceneBermain10::shuffle(v, 5);
        int s[5];
        std::copy(v, v + 5, s);
        std::sort(s, s + 5);
        EXPECT_TRUE(std::equal(s, s + 5, std::begin({0, 1, 2, 3, 4})));
        moved = moved || v[0] != 0 || v[4] != 4;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Game10, PicturesOfAKindNumberOutsideTheRangeAreKindEights) {
    // Kinds count from 1 here, and 8 is the one valid number in the list. The first digit in the
    // picture's name is the kind within its side: 4 gives Putra4, while 7 is the third girl and
    // gives Putri3.
    for (int kind : {0, 8, 9, -3}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(game()->getSpriteFrame(kind)->name(), "SceneBermain10/AniAnakPutri41.png");
        EXPECT_EQ(game()->getSpriteFrameHenti(kind)->name(), "SceneBermain10/AniAnakPutri43.png");
    }
    EXPECT_EQ(game()->getSpriteFrameHenti(7)->name(), "SceneBermain10/AniAnakPutri33.png");
    EXPECT_EQ(game()->getSpriteFrame(4)->name(), "SceneBermain10/AniAnakPutra41.png");
}

TEST_F(Game10, AChildWalksDownStopsAndItsSideBlinks) {
    h().advance(1.0);
    h().drag(kStop.x, 700, kAreaPutri.x, kAreaPutri.y, 0.3);  // the opening takes no touch
    EXPECT_EQ(game()->current, -1);
    // At least 2.2 s have passed now, so the 2.1 s opening is over and the 2 s walk is still under
    // way.
    h().advance(1.2);
    ASSERT_EQ(game()->current, 0);
    EXPECT_TRUE(game()->frozen) << "frozen while the child walks";
    EXPECT_EQ(count("sfx/jalan_sandal.ogg"), 1);
    EXPECT_GT(waiting()->getPositionY(), kStop.y);
    shot("game10_walking.png");
    h().advance(2.0);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(waiting()->getPosition(), kStop);
    EXPECT_FALSE(waiting()->isRunningAnyAction()) << "standing still";
    // The dealt kinds start at 0 but the picture functions count from 1. Without the + 1, kind 0
    // would fall outside the range and give the picture of kind eight.
    const int kind = game()->kinds[0] + 1;
    const std::string standing = game()->getSpriteFrameHenti(kind)->name();
    EXPECT_EQ(waiting()->frameName(), standing);
    const bool boy = side() == SceneBermain10::kPutra;
    EXPECT_EQ(frameOf(boy ? "iconPutra" : "iconPutri"),
              boy ? "SceneBermain10/IconKedip1.png" : "SceneBermain10/IconKedip2.png");
    EXPECT_EQ(frameOf(boy ? "iconPutri" : "iconPutra"),
              boy ? "SceneBermain10/IconNormal2.png" : "SceneBermain10/IconNormal1.png");
}

TEST_F(Game10, TwentyRightDropsWinRightAfterTheLastFeedback) {
    h().advance(kFirstChildWaits);
    shot("game10_waiting.png");
    for (int i = 0; i < SceneBermain10::kChildren; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(game()->current, i);
        ASSERT_FALSE(game()->frozen);
        const bool boy = side() == SceneBermain10::kPutra;
        // This must come before the trace is cleared, since it checks the sounds of the previous
        // round and of the walk that followed it.
        expectPlayedSoundsExist();
        // With the old entries gone, a count of 1 below means this drop alone made the sound.
        h().clearTrace();
        dropAt(areaOf(side()));
        EXPECT_TRUE(game()->frozen);
        EXPECT_EQ(count("sfx/jalan_masjid1.ogg"), 1);
        EXPECT_EQ(count(boy ? "sfx/voices_id/adik_cowok_ya.ogg" : "sfx/voices_id/kakak_cewek_ya.ogg"), 1);
        EXPECT_EQ(frameOf(boy ? "iconPutra" : "iconPutri"),
                  boy ? "SceneBermain10/IconBenar1.png" : "SceneBermain10/IconBenar2.png");
        if (i == 0) {
            h().advance(0.3);
            shot("game10_right.png");
            h().advance(0.3);
        } else {
            // Both branches advance 0.6 s in total, the first merely pausing halfway for a
            // picture, so the waits after them fit either way.
            h().advance(0.6);
        }
        const auto e = effects();
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& p) {
            return p.find("voices_id/true") != std::string::npos;
        })) << "praise half a second after the drop";
        // The 0.6 s already spent is taken off the wait. After the last child nobody walks in, so
        // the loop ends 0.6 s into its feedback.
        if (i + 1 < SceneBermain10::kChildren) h().advance(kNextChildWaits - 0.6);
    }
    // 0.6 + 0.85 = 1.45 s after the last drop is just short of the 1.5 s of feedback, and the next
    // 0.1 s goes past it.
    h().advance(0.85);
    EXPECT_EQ(lastScene(), "") << "still the feedback of the last child";
    h().advance(0.1);
    ASSERT_EQ(lastScene(), "SceneResult");
    // The sound starts with the drop, so its time stands for the moment of the drop.
    EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/jalan_masjid1.ogg").back(), 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 10);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    expectPlayedSoundsExist();
}

// What one wrong drop should cause. The icon that turns sad belongs to the area the child was
// dropped on, not to the child's own side: a kPutra child saddens iconPutri.
struct WrongDrop {
    int tag;  // the child dropped on the other side
    const char* angry;
    const char* sadIcon;
    const char* sadPicture;
};

class Game10Wrong : public Game10, public ::testing::WithParamInterface<WrongDrop> {};

TEST_P(Game10Wrong, TheFirstWrongDropLosesWhateverCameBefore) {
    const WrongDrop& c = GetParam();
    h().advance(kFirstChildWaits);
    int rights = 0;
    while (side() != c.tag) {  // right drops until a child of that side comes
        // At worst the four children of the other side come first, so the wanted one is reached
        // after at most four right drops. The limit keeps a faulty deal from looping on.
        ASSERT_LT(rights, 8) << "every side has four of the first eight";
        dropRight();
        ++rights;
        ASSERT_FALSE(game()->frozen);
    }
    h().clearTrace();
    dropAt(areaOf(c.tag == SceneBermain10::kPutra ? SceneBermain10::kPutri : SceneBermain10::kPutra));
    EXPECT_EQ(count(c.angry), 1);
    EXPECT_EQ(frameOf(c.sadIcon), c.sadPicture);
    // The loss is stored at the drop itself, well before the result screen is asked for.
    EXPECT_EQ(GlobalVar::resultsType, 2);
    h().advance(0.3);
    shot(c.tag == SceneBermain10::kPutra ? "game10_wrong_boy.png" : "game10_wrong_girl.png");
    h().advance(0.3);
    EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 1);
    // Together with the two waits of 0.3 s this makes 2.1 s, just past the 2 s that a lost game
    // takes to reach the result screen. A won one takes 1.5 s.
    h().advance(1.5);
    ASSERT_EQ(lastScene(), "SceneResult") << rights << " right drops before";
    EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/jalan_masjid1.ogg").back(), 2.0, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 10);
    EXPECT_EQ(GlobalVar::resultsType, 2);
}

INSTANTIATE_TEST_SUITE_P(BothSides, Game10Wrong,
                         ::testing::Values(WrongDrop{SceneBermain10::kPutra, "sfx/voices_id/marah6.ogg",
                                                     "iconPutri", "SceneBermain10/IconSedih2.png"},
                                           WrongDrop{SceneBermain10::kPutri, "sfx/voices_id/marah1.ogg",
                                                     "iconPutra", "SceneBermain10/IconSedih1.png"}));

TEST_F(Game10, ADropCountsByOverlapNotByTheFinger) {
    h().advance(kFirstChildWaits);
    const float halfWidth = waiting()->getBoundingBox().size.width / 2;
    eng::Sprite* area =
        dynamic_cast<eng::Sprite*>(h().find(side() == SceneBermain10::kPutra ? "areaPutra" : "areaPutri"));
    ASSERT_NE(area, nullptr);
    const eng::Rect box = area->getBoundingBox();
    // The finger lets go beside the area; only the child's edge lies over it.
    const float x =
        side() == SceneBermain10::kPutra ? box.minX() - halfWidth + 4 : box.maxX() + halfWidth - 4;
    dropAt({x, kStop.y});
    EXPECT_EQ(count("sfx/jalan_masjid1.ogg"), 1);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
}

TEST_F(Game10, ADropBetweenTheAreasReturnsTheChildToTheMiddle) {
    h().advance(kFirstChildWaits);
    eng::Sprite* c = waiting();
    dropAt({kStop.x + 120, 150});
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_TRUE(game()->frozen);
    h().down(c->getPositionX(), c->getPositionY());  // not while it travels back
    h().up(c->getPositionX(), c->getPositionY());
    EXPECT_FALSE(game()->drag.dragging);
    // Long enough for the way back to end, after which the position must equal the middle exactly
    // and touches count again.
    h().advance(0.55);
    EXPECT_EQ(c->getPosition(), kStop);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(game()->current, 0) << "the same child waits again";
    dropAt(areaOf(side()));
    EXPECT_EQ(count("sfx/jalan_masjid1.ogg"), 1) << "and can be dragged again";
}

// The first child is dragged while the hint arrows show: in the finger it is drawn above them, and
// let go (beside the areas or on one) it is back at its resting z, below them.
TEST_F(Game10, ADraggedChildIsAboveTheHintArrowsOnlyWhileInTheFinger) {
    struct Case {
        const char* name;
        bool onAnArea;
    };
    for (const Case& c : {Case{"between the areas", false}, Case{"on its area", true}}) {
        SCOPED_TRACE(c.name);
        launch(&SceneBermain10::scene);
        h().advance(kFirstChildWaits);
        // Fetched after the launch, because each pass has a new scene with its own nodes.
        eng::Node* arrow = h().find("arrowLeft");
        ASSERT_NE(arrow, nullptr);
        ASSERT_GT(arrow->getOpacity(), 0) << "the arrows show while the first child waits";
        // The pointer is kept for the whole pass, so the last check still looks at this child
        // after a right drop has settled its turn.
        eng::Sprite* child = waiting();
        const int restZ = child->getLocalZOrder();
        EXPECT_LT(restZ, arrow->getLocalZOrder());
        const eng::Vec2 to = c.onAnArea ? areaOf(side()) : eng::Vec2{kStop.x + 120, 150};
        h().down(kStop.x, kStop.y);
        h().move(arrow->getPositionX(), arrow->getPositionY());  // over the arrow
        EXPECT_GT(child->getLocalZOrder(), arrow->getLocalZOrder());
        if (!c.onAnArea) shot("game10-child-over-the-arrow");
        h().move(to.x, to.y);
        h().up(to.x, to.y);
        EXPECT_EQ(child->getLocalZOrder(), restZ);
    }
}

TEST_F(Game10, ATouchBesideTheChildDragsNothing) {
    h().advance(kFirstChildWaits);
    const eng::Rect box = waiting()->getBoundingBox();
    // Both drags begin 10 units outside the child's edges but end on an area. Had either one
    // caught the child, a drop sound would have been counted.
    h().drag(box.maxX() + 10, kStop.y, kAreaPutra.x, kAreaPutra.y, 0.3);
    h().drag(box.minX() - 10, kStop.y, kAreaPutri.x, kAreaPutri.y, 0.3);
    EXPECT_EQ(waiting()->getPosition(), kStop);
    EXPECT_EQ(count("sfx/jalan_masjid1.ogg") + count("sfx/bendabalik.ogg"), 0);
    EXPECT_FALSE(game()->frozen);
}

class Game10Back : public Game10, public ::testing::WithParamInterface<bool> {};

TEST_P(Game10Back, BackLeavesForTheMapWhileAChildWalksOrTheGameIsLost) {
    // False presses back during the first walk, at 3.0 s of 2.1 to 4.1. True presses it 1 s after
    // a wrong drop, before the result screen is due at 2 s. The game is frozen in both cases,
    // which stops touches but not this key.
    const bool afterWrongDrop = GetParam();
    if (afterWrongDrop) {
        h().advance(kFirstChildWaits);
        dropAt(areaOf(side() == SceneBermain10::kPutra ? SceneBermain10::kPutri : SceneBermain10::kPutra));
        h().advance(1.0);
    } else {
        h().advance(3.0);  // the first child is on its way
    }
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    // In the lost case this runs to 3 s after the drop, beyond the moment the result screen was
    // due, so finding the map last shows that the result screen did not follow it.
    h().advance(2.0);
    EXPECT_EQ(lastScene(), "SceneMap");
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    if (afterWrongDrop) {
        EXPECT_EQ(GlobalVar::resultsType, 2) << "kept, though the result screen is not shown";
    }
}

INSTANTIATE_TEST_SUITE_P(WalkingOrLost, Game10Back, ::testing::Bool());

}  // namespace

// The hint arrows stand in the gaps between the waiting child and the areas, at every shape, and
// never over an area, though they wobble: at 4:3 and 5:4 the gaps are narrow.
TEST_F(Game10, TheHintArrowsStayBetweenTheChildAndTheAreas) {
    // The shapes are 5:4, 4:3 and about 16:9. Boxes are measured from the nodes here, since the
    // fixed positions above fit only the widest.
    for (auto [w, hgt] : {std::pair{1280, 1024}, std::pair{1024, 768}, std::pair{1366, 768}}) {
        SCOPED_TRACE(w);
        launch(&SceneBermain10::scene, w, hgt);
        const eng::Rect areas[] = {screen::pictureBox(*h().find("areaPutri")),
                                   screen::pictureBox(*h().find("areaPutra"))};
        // Runs past 4.15 s, when the first child stands and the arrows show, and samples their
        // wobble every 0.1 s. The time in a failure message is that of the step's start, 0.1 s
        // before the checked moment.
        for (double t = 0; t < 4.5; t += 0.1) {
            h().advance(0.1);
            for (const char* name : {"arrowLeft", "arrowRight"}) {
                const eng::Node* arrow = h().find(name);
                // An arrow that is absent or fully transparent covers nothing, so it is not
                // checked.
                if (!arrow || arrow->getOpacity() == 0) continue;
                const eng::Rect box = screen::pictureBox(*arrow);
                for (const eng::Rect& area : areas)
                    EXPECT_FALSE(box.intersects(area)) << name << " at " << t << " s";
            }
        }
    }
}

// Game 8 through the harness: the procession, serving what each child asks for, the wrong item,
// the child that goes away empty-handed, the refills and the back key.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "SceneFixture.h"
#include "app/GlobalVar.h"
#include "eng/core/Random.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain08.h"

namespace {

constexpr float kOffset = 171;
const eng::Vec2 kContainers[3] = {{618 + kOffset, 568}, {618 + kOffset, 374}, {618 + kOffset, 180}};
const eng::Vec2 kSister{895 + kOffset, 499};
constexpr double kPlayStarts = 1.9;  // afterOpening
constexpr double kEvery = 4.5, kWalk = 5.5;

class Game08 : public SceneFixture {
protected:
    using Anak = SceneBermain08::Anak;

    void SetUp() override {
        // The draws of looks and wants happen when play starts; seeded, a failure can be replayed.
        eng::seedRandom(8);
        std::srand(8);
        launch(&SceneBermain08::scene);
    }

    SceneBermain08* game() const { return layer<SceneBermain08>(); }
    // The moment child i is halfway down the path (alone on it).
    static double halfway(int i) { return kPlayStarts + i * kEvery + kWalk / 2; }

    // Takes an item of `kind` (1 to 3) from its container and lets go of it at `at`.
    void give(int kind, eng::Vec2 at) {
        const eng::Vec2 c = kContainers[kind - 1];
        h().down(c.x, c.y);
        h().move(at.x, at.y);
        h().up(at.x, at.y);
    }
    void giveTo(int kind, int child) { give(kind, game()->anak[child].sprite->getPosition()); }
    void serveFully(int child) {
        const Anak& a = game()->anak[child];
        giveTo(a.want1Kind, child);
        if (a.wants == 2) giveTo(a.want2Kind, child);
    }
    // A kind the child does not want.
    static int unwanted(const Anak& a) {
        for (int k = 1; k <= 3; ++k)
            if (k != a.want1Kind && k != a.want2Kind) return k;
        return 0;
    }
    // The first child (from `from`) with two wants, or -1.
    int firstWithTwoWants(int from = 0) const {
        for (int i = from; i < SceneBermain08::kChildren; ++i)
            if (game()->anak[i].wants == 2) return i;
        return -1;
    }
    // A screenshot beside the test binary, to look at.
};

TEST_F(Game08, TheProcessionFollowsItsTimetable) {
    // The whole screen is the game's: the banner is hidden from the start.
    std::string lastBanner;
    for (const auto& l : lines("host"))
        if (l.str("method").find("Banner") != std::string::npos) lastBanner = l.str("method");
    EXPECT_EQ(lastBanner, "hideBanner");

    until(kPlayStarts - 0.1);
    EXPECT_TRUE(game()->frozen);
    h().tap(kContainers[0].x, kContainers[0].y);
    EXPECT_EQ(count("sfx/touch.ogg"), 0) << "nothing is taken during the opening";
    until(kPlayStarts + 0.1);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(count("sfx/voices_id/game8tag2.ogg"), 1);
    EXPECT_EQ(count("sfx/jalan_sandal.ogg"), 1);

    // Looks: the shuffled eight, the same again, then its first four; wants are 1 or 2 kinds.
    const auto& anak = game()->anak;
    std::vector<int> firstEight;
    for (int i = 0; i < SceneBermain08::kChildren; ++i) {
        SCOPED_TRACE(i);
        if (i < 8) firstEight.push_back(anak[i].look);
        EXPECT_EQ(anak[i].look, anak[i % 8].look);
        EXPECT_EQ(anak[i].sprite->getTag(), anak[i].look + 1);
        ASSERT_TRUE(anak[i].wants == 1 || anak[i].wants == 2);
        EXPECT_GE(anak[i].want1Kind, 1);
        EXPECT_LE(anak[i].want1Kind, 3);
        if (anak[i].wants == 1) {
            EXPECT_EQ(anak[i].want2Kind, 0);
            EXPECT_FALSE(anak[i].want2->isVisible());
        } else {
            EXPECT_NE(anak[i].want2Kind, anak[i].want1Kind);
            EXPECT_GE(anak[i].want2Kind, 1);
        }
        EXPECT_TRUE(anak[i].balloon->isVisible());
        EXPECT_TRUE(anak[i].tray->isVisible());
        for (auto* slot : anak[i].slot) EXPECT_FALSE(slot->isVisible());
    }
    std::sort(firstEight.begin(), firstEight.end());
    EXPECT_EQ(firstEight, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Child 1 waits above the screen while child 0 walks; child 0 reaches y 29 after 5.5 s.
    until(kPlayStarts + 2);
    EXPECT_LT(anak[0].sprite->getPositionY(), 949);
    EXPECT_FLOAT_EQ(anak[1].sprite->getPositionY(), 949);
    EXPECT_FLOAT_EQ(anak[0].sprite->getPositionX(), 328 + kOffset);
    shot("game08_play.png");
}

TEST_F(Game08, ServingTheWholeProcessionWinsAtNinetyTwoSeconds) {
    for (int i = 0; i < SceneBermain08::kChildren; ++i) {
        until(halfway(i));
        SCOPED_TRACE(i);
        serveFully(i);
        EXPECT_EQ(game()->anak[i].sprite->getTag(), 0);
        EXPECT_EQ(game()->anak[i].wantsLeft, 0);
        EXPECT_FALSE(game()->anak[i].balloon->isVisible());
        if (i == 0) shot("game08_served.png");
    }
    for (const auto& e : effects()) EXPECT_EQ(e.find("marah"), std::string::npos) << e;
    until(kPlayStarts + 91.9);
    EXPECT_EQ(scenes().size(), 1u) << "only the game itself so far";
    until(kPlayStarts + 92.2);
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsGame, 8);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

TEST_F(Game08, ALastChildGoingAwayEmptyHandedStillLosesWhenTheTimerCloses) {
    for (int i = 0; i + 1 < SceneBermain08::kChildren; ++i) {
        until(halfway(i));
        serveFully(i);
    }
    until(kPlayStarts + 91.1);  // the last child's check came at 91 s of play
    EXPECT_EQ(GlobalVar::resultsType, 2);
    EXPECT_TRUE(game()->frozen);
    until(kPlayStarts + 92.2);  // the 92 s timer comes before the 1.5 s wait is over
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsType, 2);
}

TEST_F(Game08, AChildGivenNothingEndsTheGameWithItsSadFace) {
    until(kPlayStarts + kWalk - 0.3);
    // Hold an item over the empty yard as the child reaches its check.
    const eng::Vec2 c = kContainers[1];
    h().down(c.x, c.y);
    h().move(900, 700);
    until(kPlayStarts + kWalk + 0.1);
    const Anak& first = game()->anak[0];
    EXPECT_TRUE(game()->frozen);
    EXPECT_EQ(GlobalVar::resultsType, 2);
    const int tag = first.look + 1;
    EXPECT_EQ(first.sprite->frameName(),
              std::string("SceneBermain08/AniAnak") + static_cast<char>('A' + first.look) + "Bermain081.png");
    EXPECT_EQ(count("sfx/voices_id/marah" + std::to_string(tag) + ".ogg"), 1);
    // The procession halts where it is.
    const float y0 = first.sprite->getPositionY(), y1 = game()->anak[1].sprite->getPositionY();
    shot("game08_lost.png");
    h().advance(0.5);
    EXPECT_FLOAT_EQ(first.sprite->getPositionY(), y0);
    EXPECT_FLOAT_EQ(game()->anak[1].sprite->getPositionY(), y1);
    // The held item stays where it is and nothing new can be taken.
    h().up(900, 700);
    const int touches = count("sfx/touch.ogg");
    h().tap(kContainers[0].x, kContainers[0].y);
    EXPECT_EQ(count("sfx/touch.ogg"), touches);
    int held = 0;
    for (int i = 0; i < 6; ++i)
        if (game()->items[1][i]->getPosition() == eng::Vec2{900, 700}) ++held;
    EXPECT_EQ(held, 1);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);

    h().advance(1.1);  // 1.5 s after the check
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsGame, 8);
}

TEST_F(Game08, AnItemNobodyWantsGoesBackAndCanBeTakenAgainAtOnce) {
    until(halfway(0));
    const Anak& a = game()->anak[0];
    const int kind = unwanted(a);
    giveTo(kind, 0);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_EQ(a.sprite->getTag(), a.look + 1) << "still unserved";
    EXPECT_FALSE(a.slot[kind - 1]->isVisible());
    EXPECT_FALSE(game()->frozen) << "this game never freezes on a drop";
    // Dropped on the empty yard: back as well.
    give(kind, {1000, 700});
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 2);
    h().advance(0.55);
    int atHome = 0;
    for (int i = 0; i < SceneBermain08::kFullCount[kind - 1]; ++i)
        if (!game()->items[kind - 1][i]->isRunningAnyAction() && game()->items[kind - 1][i]->isVisible())
            ++atHome;
    EXPECT_EQ(atHome, SceneBermain08::kFullCount[kind - 1]);
    // The right thing still serves the child.
    serveFully(0);
    EXPECT_EQ(a.sprite->getTag(), 0);
}

TEST_F(Game08, TwoWantsOneGivenPassesTheCheckAndTheSecondHidesTheBalloon) {
    until(kPlayStarts + 0.1);
    const int i = firstWithTwoWants();
    ASSERT_GE(i, 0) << "twenty draws of 1 or 2 gave no 2";
    for (int before = 0; before < i; ++before) {
        until(halfway(before));
        serveFully(before);
    }
    until(halfway(i) - 1);
    const Anak& a = game()->anak[i];
    giveTo(a.want1Kind, i);
    EXPECT_EQ(a.sprite->getTag(), 0) << "one wanted thing is enough to pass";
    EXPECT_EQ(a.wantsLeft, 1);
    EXPECT_TRUE(a.balloon->isVisible());
    EXPECT_TRUE(a.slot[a.want1Kind - 1]->isVisible());
    // The same kind again is passed over: the slot is taken.
    const int left = game()->itemsLeft[a.want1Kind - 1];
    giveTo(a.want1Kind, i);
    EXPECT_EQ(game()->itemsLeft[a.want1Kind - 1], left);
    until(kPlayStarts + i * kEvery + kWalk + 0.2);
    EXPECT_FALSE(game()->frozen) << "the check passed";
    EXPECT_EQ(GlobalVar::resultsType, 1);
    // Given the second thing on the last stretch.
    giveTo(a.want2Kind, i);
    EXPECT_EQ(a.wantsLeft, 0);
    EXPECT_FALSE(a.balloon->isVisible());
    EXPECT_FALSE(a.want1->isVisible());
    const std::string happy = "senang" + std::to_string(a.look + 1) + ".ogg";
    EXPECT_EQ(count("sfx/voices_id/" + happy), 1);
}

TEST_F(Game08, TrayPlacesDependOnWhatElseTheChildWants) {
    until(kPlayStarts + 0.1);
    struct Row {
        int wants, want1, want2, kind;
        eng::Vec2 at;
        bool placeSound;
    };
    const Row rows[] = {
        {1, 1, 0, 1, {100, 100}, true},  {2, 1, 3, 1, {80, 100}, true},   {1, 3, 0, 3, {100, 100}, false},
        {2, 3, 1, 3, {130, 100}, false}, {1, 2, 0, 2, {100, 110}, false}, {2, 2, 3, 2, {80, 110}, false},
        {2, 1, 2, 2, {130, 110}, false},
    };
    // The rows are played on child 0 while it walks, its wants set by the fixture for each row.
    until(halfway(0) - 1);
    Anak& a = game()->anak[0];
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.want1 << "/" << row.want2 << " gets " << row.kind);
        for (auto* slot : a.slot) {
            slot->setTag(1);
            slot->setVisible(false);
        }
        a.wants = a.wantsLeft = row.wants;
        a.want1Kind = row.want1;
        a.want2Kind = row.want2;
        h().clearTrace();
        giveTo(row.kind, 0);
        EXPECT_TRUE(a.slot[row.kind - 1]->isVisible());
        EXPECT_EQ(a.slot[row.kind - 1]->getPosition(), row.at);
        EXPECT_EQ(count("sfx/taruh.ogg"), row.placeSound ? 1 : 0);
    }
}

TEST_F(Game08, OnOverlappingChildrenTheLowerNumberedWithAFreeSlotDecides) {
    until(halfway(0));
    // Child 1 is brought down beside child 0 while it still waits for its turn.
    Anak& first = game()->anak[0];
    Anak& second = game()->anak[1];
    second.sprite->setPosition(first.sprite->getPosition() + eng::Vec2{20, 0});
    auto wants = [](Anak& a, int one, int two) {
        a.wants = a.wantsLeft = two ? 2 : 1;
        a.want1Kind = one;
        a.want2Kind = two;
    };
    wants(first, 2, 0);   // a drink
    wants(second, 1, 0);  // a rice box
    const eng::Vec2 between = first.sprite->getPosition() + eng::Vec2{10, 0};
    give(1, between);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1) << "the first child decides, and it wants no rice";
    EXPECT_EQ(second.sprite->getTag(), second.look + 1);

    // Once the first child's rice slot is taken it is passed over.
    wants(first, 1, 2);
    give(1, between);
    ASSERT_TRUE(first.slot[0]->isVisible());
    give(1, between);
    EXPECT_TRUE(second.slot[0]->isVisible());
    EXPECT_EQ(second.sprite->getTag(), 0);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
}

TEST_F(Game08, TheLastItemOfAKindRefillsItsContainer) {
    until(halfway(0));
    Anak& a = game()->anak[0];
    const int kind = a.want1Kind;
    const int full = SceneBermain08::kFullCount[kind - 1];
    // All but one item of the kind are out already.
    for (int i = 1; i < full; ++i) game()->items[kind - 1][i]->setVisible(false);
    game()->itemsLeft[kind - 1] = 1;
    giveTo(kind, 0);
    EXPECT_EQ(game()->itemsLeft[kind - 1], full);
    for (int i = 0; i < full; ++i) {
        EXPECT_TRUE(game()->items[kind - 1][i]->isVisible());
        EXPECT_FALSE(game()->items[kind - 1][i]->isRunningAnyAction());
    }
    EXPECT_NEAR(game()->items[kind - 1][0]->getPositionY(), kContainers[kind - 1].y, 80) << "back home";
}

TEST_F(Game08, TappingAContainerWhileItsOnlyItemSlidesBackTakesNothing) {
    until(kPlayStarts + 0.5);
    for (int i = 1; i < 4; ++i) game()->items[0][i]->setVisible(false);
    game()->itemsLeft[0] = 1;
    give(1, {1000, 700});  // nobody there: it slides back
    ASSERT_TRUE(game()->items[0][0]->isRunningAnyAction());
    h().clearTrace();
    h().down(kContainers[0].x, kContainers[0].y);
    h().move(300, 300);
    h().up(300, 300);
    EXPECT_EQ(count("sfx/touch.ogg"), 1) << "the draw is heard, the take is not";
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
    EXPECT_FALSE(game()->drag[0].dragging);
}

TEST_F(Game08, ChildrenWaitingAboveTheScreenOrGoneBelowItTakeNothing) {
    until(halfway(0));
    serveFully(0);
    // Dropped at the very top of the path the item meets the waiting children's pictures.
    const int kind = game()->anak[1].want1Kind;
    give(kind, {328 + kOffset, 766});
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_EQ(game()->anak[1].sprite->getTag(), game()->anak[1].look + 1);
    // Child 0 has left below the screen: an item dropped at the bottom goes back too.
    until(kPlayStarts + kWalk + 1.2);
    ASSERT_FALSE(game()->anak[0].sprite->isVisible());
    give(unwanted(game()->anak[0]) == 0 ? 1 : unwanted(game()->anak[0]), {328 + kOffset, 2});
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 2);
}

TEST_F(Game08, TheHelpersHopWhenTappedAndABusyOneCountsAsElsewhere) {
    until(kPlayStarts + 0.2);
    h().tap(kSister.x, kSister.y);
    EXPECT_EQ(count("sfx/hem_hem1.ogg"), 1);
    h().advance(0.5);
    h().tap(kSister.x, kSister.y);
    EXPECT_EQ(count("sfx/hem_hem1.ogg"), 1) << "still hopping";
    h().advance(0.6);
    h().tap(kSister.x, kSister.y);
    EXPECT_EQ(count("sfx/hem_hem1.ogg"), 2);
    h().tap(903 + kOffset, 191);
    EXPECT_EQ(count("sfx/hem_hem2.ogg"), 1);
}

TEST_F(Game08, TheHintHandShowsADragFromTheDrinksThenFades) {
    auto* hand = dynamic_cast<eng::Sprite*>(h().find("hand"));
    ASSERT_NE(hand, nullptr);
    h().advance(0.1);
    EXPECT_NEAR(hand->getPositionY(), 413, 0.01);
    EXPECT_LE(hand->getPositionX(), 630 + kOffset);
    EXPECT_GT(hand->getPositionX(), 430 + kOffset);
    shot("game08_opening.png");
    h().advance(3.4);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_FALSE(hand->isRunningAnyAction());
}

// Back works while frozen: during the opening, and during the wait after a child went away
// empty-handed (the pending result is cancelled).
class Game08Back : public Game08, public ::testing::WithParamInterface<double> {};

TEST_P(Game08Back, LeavesForTheMapWithAnInterstitial) {
    until(GetParam());
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    h().advance(1.5);
    const auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

INSTANTIATE_TEST_SUITE_P(OpeningAndEnding, Game08Back, ::testing::Values(0.5, kPlayStarts + kWalk + 0.5));

TEST_F(Game08, EverySoundOfAGameIsGenerated) {
    for (int i = 0; i < 3; ++i) {
        until(halfway(i));
        const Anak& a = game()->anak[i];
        giveTo(unwanted(a), i);
        serveFully(i);
        h().tap(kSister.x, kSister.y);
        h().tap(903 + kOffset, 191);
    }
    until(halfway(3) + kWalk);  // child 3 goes away empty-handed
    for (const auto& path : effects()) EXPECT_TRUE(eng::Files::exists(path)) << path;
    EXPECT_GE(effects().size(), 10u);
}

}  // namespace

// The first child's wish balloon is whole on screen within 1.6 s of its walk (it came 2.7 s into a
// 5.5 s walk) and never passes under the back button, at 4:3, 5:4 and 16:9.
TEST_F(Game08, TheWishBalloonComesInPromptlyAndClearOfTheBackButton) {
    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1366, 768}}) {
        SCOPED_TRACE(w);
        launch(&SceneBermain08::scene, w, hgt);
        h().advance(1.9);  // the walk starts as the opening ends
        const eng::Node* balloon = game()->anak[0].balloon;
        const eng::Node* back = nullptr;
        std::function<void(const eng::Node*)> look = [&](const eng::Node* n) {
            if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(n))
                if (auto* img = dynamic_cast<const eng::Sprite*>(item->getNormalImage());
                    img && img->frameName() == "ButtonBack.png")
                    back = n;
            for (const auto& c : n->getChildren()) look(c.get());
        };
        look(h().runningScene());
        ASSERT_NE(back, nullptr);
        const eng::Rect screenRect(0, 0, GlobalVar::winSize.width, GlobalVar::winSize.height);
        double whole = -1;
        for (double t = 0; t < 5.5; t += 0.05) {
            const eng::Rect box = balloon->getWorldBoundingBox();
            if (whole < 0 && screenRect.containsPoint({box.minX(), box.minY()}) &&
                screenRect.containsPoint({box.maxX(), box.maxY()}))
                whole = t;
            EXPECT_FALSE(box.intersects(back->getWorldBoundingBox())) << "at " << t << " s";
            h().advance(0.05);
        }
        EXPECT_GE(whole, 0) << "never whole on screen";
        EXPECT_LE(whole, 1.6);
    }
}

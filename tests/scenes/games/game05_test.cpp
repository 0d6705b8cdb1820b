// Game 5 through the harness: dragging the sixteen things into the bag or the bucket, the wrong
// container, drops beside both, the prompts and the back key.

#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "eng/focus/Focus.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain05.h"

namespace {

constexpr float kOffset = 171;
const eng::Vec2 kBag{402 + kOffset, 142}, kBucket{677 + kOffset, 90};
// Where each thing lies and which container takes it (1 the bag, 2 the bucket).
struct Thing {
    eng::Vec2 at;
    int tag;
};
const Thing kThings[16] = {
    {{846, 568}, 2}, {{458, 538}, 1}, {{149, 489}, 1}, {{325, 415}, 1}, {{264, 558}, 2}, {{647, 555}, 1},
    {{275, 282}, 2}, {{111, 189}, 1}, {{887, 440}, 1}, {{590, 279}, 1}, {{621, 431}, 1}, {{459, 374}, 2},
    {{725, 243}, 2}, {{774, 367}, 1}, {{126, 332}, 1}, {{927, 225}, 2},
};
eng::Vec2 at(int i) {
    return {kThings[i].at.x + kOffset, kThings[i].at.y};
}
eng::Vec2 home(int tag) {
    return tag == 1 ? kBag : kBucket;
}

class Game05 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain05::scene); }
    // A fresh game, for tables of whole games.
    void restart() {
        TearDown();
        SetUp();
    }

    SceneBermain05* game() const { return layer<SceneBermain05>(); }
    // Thing i (0-based), found by its picture.
    eng::Sprite* thing(int i) const {
        const std::string picture = "SceneBermain05/Benda" + std::to_string(i + 1) + ".png";
        for (const auto& c : game()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->frameName() == picture) return s;
        return nullptr;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : effects()) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    void carry(eng::Vec2 from, eng::Vec2 to) { h().drag(from.x, from.y, to.x, to.y, 0.2); }
    void put(int i, int tag) {
        carry(at(i), home(tag));
        h().advance(0.8);  // the fall into the container, then the scene is free again
    }
};

TEST_F(Game05, SixteenThingsInTheirOwnContainersWin) {
    h().advance(1.2);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_FALSE(game()->frozen);
        put(i, kThings[i].tag);
        EXPECT_EQ(game()->benar, i + 1);
        EXPECT_EQ(thing(i)->getName(), "untouchable");
    }
    EXPECT_EQ(count("sfx/taruh.ogg"), 16);
    EXPECT_EQ(countPrefix("sfx/voices_id/true"), 16);
    EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 0);
    // Each rests in its container, behind the container's front, shrunk to 0.8.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i + 1);
        const eng::Vec2 p = thing(i)->getPosition(), c = home(kThings[i].tag);
        EXPECT_NEAR(p.y, c.y + 20, 0.5);
        EXPECT_NEAR(p.x, c.x, kThings[i].tag == 1 ? 0.5 : 40.5);
        EXPECT_EQ(thing(i)->getLocalZOrder(), 0);
        EXPECT_NEAR(thing(i)->getScaleX(), 0.8, 0.01);
    }
    EXPECT_TRUE(game()->frozen);
    h().advance(1.0);
    auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/taruh.ogg").back(), 1.5, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 5);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

// Without a pointer: each thing found with Tab, picked up with Return, carried with Tab to its
// container (the nearest first, then the other) and dropped with Return.
TEST_F(Game05, SixteenThingsPutAwayByKeysWin) {
    auto& nav = eng::focus::Navigator::instance();
    nav.reset();
    h().advance(1.2);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i + 1);
        for (int k = 0; k < 20 && nav.focused() != thing(i); ++k) h().key(eng::KEY_TAB);
        ASSERT_EQ(nav.focused(), thing(i));
        h().key(eng::KEY_ENTER);
        ASSERT_TRUE(nav.isCarrying());
        for (int k = 0; k < 2 && thing(i)->getPosition() != home(kThings[i].tag); ++k) h().key(eng::KEY_TAB);
        ASSERT_EQ(thing(i)->getPosition(), home(kThings[i].tag));
        h().key(eng::KEY_ENTER);
        h().advance(0.8);
        EXPECT_EQ(game()->benar, i + 1);
    }
    EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 0);
    h().advance(1.0);
    EXPECT_EQ(scenes().back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsType, 1);
    nav.reset();
}

TEST_F(Game05, TheFirstWrongContainerEndsTheGameAsAFailure) {
    struct Row {
        const char* name;
        int right;  // right placements first
        int wrong;  // then this thing
        int into;   // into this container
    };
    const Row rows[] = {
        {"a toy into the bag as the very first move", 0, 0, 1},
        {"a school thing into the bucket after some right ones", 3, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != &rows[0]) restart();
        h().advance(1.2);
        // Right ones are taken from the end of the list, so they never include the wrong one.
        for (int k = 0; k < row.right; ++k) put(15 - k, kThings[15 - k].tag);
        h().clearTrace();
        carry(at(row.wrong), home(row.into));
        EXPECT_TRUE(game()->frozen);
        EXPECT_EQ(count("sfx/voices_id/salah.ogg"), 1);
        EXPECT_EQ(countPrefix("sfx/voices_id/true"), 0);
        EXPECT_EQ(game()->salah, 1);
        h().advance(0.8);
        // The thing still falls into the container it was dropped on.
        EXPECT_NEAR(thing(row.wrong)->getPositionY(), home(row.into).y + 20, 0.5);
        EXPECT_EQ(thing(row.wrong)->getName(), "untouchable");
        // Nothing more can be picked up meanwhile.
        const int touches = count("sfx/touch.ogg");
        carry(at(14 - row.right), home(kThings[14 - row.right].tag));
        EXPECT_EQ(count("sfx/touch.ogg"), touches);
        EXPECT_TRUE(scenes().empty());
        h().advance(0.75);
        const auto asked = scenes();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.back(), "SceneResult");
        EXPECT_NEAR(lines("scene").back().t - effectTimes("sfx/voices_id/salah.ogg").back(), 1.5, 0.05);
        EXPECT_EQ(GlobalVar::resultsGame, 5);
        EXPECT_EQ(GlobalVar::resultsType, 2);
    }
}

TEST_F(Game05, ADropBesideBothContainersSpringsBackAndCanBeTakenAgainOnlyOnceHome) {
    h().advance(1.2);
    // Thing 2 (a book, 110 wide) held just right of the bag: it overlaps the bag, the finger does not.
    const eng::Sprite* bag = dynamic_cast<eng::Sprite*>(h().find("tas"));
    ASSERT_NE(bag, nullptr);
    const eng::Rect box = bag->getBoundingBox();
    const eng::Vec2 besideBag{box.maxX() + 20, kBag.y};
    const eng::Vec2 drops[] = {besideBag, {512 + kOffset, 650}};
    for (const eng::Vec2& drop : drops) {
        SCOPED_TRACE(drop.x);
        h().clearTrace();
        carry(at(1), drop);
        EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
        EXPECT_TRUE(game()->frozen);
        h().advance(0.2);
        // On its way back: frozen, and not to be taken.
        h().tap(thing(1)->getPositionX(), thing(1)->getPositionY());
        EXPECT_EQ(count("sfx/touch.ogg"), 1);
        h().advance(0.5);
        EXPECT_FALSE(game()->frozen);
        EXPECT_EQ(thing(1)->getPosition().x, at(1).x);
        EXPECT_EQ(thing(1)->getPosition().y, at(1).y);
        EXPECT_FLOAT_EQ(thing(1)->getScaleX(), 1);
        EXPECT_EQ(thing(1)->getLocalZOrder(), 0);
        EXPECT_EQ(thing(1)->getName(), "touchable");
    }
    EXPECT_EQ(game()->benar + game()->salah, 0);
    put(1, 1);
    EXPECT_EQ(game()->benar, 1) << "it can be put away after coming back";
}

TEST_F(Game05, AThingPutAwayIsNeverPickedUpAgain) {
    h().advance(1.2);
    put(1, 1);
    h().clearTrace();
    const eng::Vec2 p = thing(1)->getPosition();
    carry(p, home(2));
    h().advance(1);
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_EQ(game()->benar, 1);
    EXPECT_EQ(game()->salah, 0);
}

TEST_F(Game05, TheSecondPromptComesOnlyWhileNothingIsPutAwayAndStopsAtTheFirstRightOne) {
    struct Row {
        double firstMoveAt;
        bool secondPromptPlays;
    };
    const Row rows[] = {{1.2, false}, {3.0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstMoveAt);
        if (&row != &rows[0]) restart();
        h().advance(row.firstMoveAt);
        put(1, 1);
        h().advance(4);
        const auto prompt = lines("effect");
        const auto it = std::find_if(prompt.begin(), prompt.end(), [](const TraceLine& l) {
            return l.str("path") == "sfx/voices_id/game5tag2.ogg";
        });
        EXPECT_EQ(it != prompt.end(), row.secondPromptPlays);
        if (it != prompt.end()) {
            const int id = it->doc["id"].GetInt();
            bool stopped = false;
            for (const auto& l : lines("effect_stop")) stopped |= l.doc["id"].GetInt() == id;
            EXPECT_TRUE(stopped) << "the right placement cuts the prompt short";
        }
        EXPECT_EQ(count("sfx/voices_id/game5tag1.ogg"), 1);
    }
}

TEST_F(Game05, TheHandShowsTheWayUntilTheFirstTouchOfAThing) {
    auto* hand = dynamic_cast<eng::Sprite*>(h().find("hand"));
    ASSERT_NE(hand, nullptr);
    // The opening takes no touches and shows no hand.
    h().advance(0.5);
    carry(at(1), kBag);
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_EQ(game()->benar, 0);
    EXPECT_FALSE(hand->isVisible());
    h().advance(0.6);
    EXPECT_TRUE(hand->isVisible());
    h().advance(1.0);  // the first trip ends at the bag
    EXPECT_NEAR(hand->getPositionX(), kBag.x, 0.5);
    EXPECT_NEAR(hand->getPositionY(), kBag.y, 0.5);
    h().tap(512 + kOffset, 700);  // nothing there: the hand goes on
    EXPECT_TRUE(hand->isRunningAnyAction());
    h().down(at(2).x, at(2).y);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(hand->isRunningAnyAction());
    EXPECT_EQ(thing(2)->getLocalZOrder(), 3) << "held above the containers' fronts";
    h().up(at(2).x, at(2).y);
}

TEST_F(Game05, BackKeyLeavesForTheMapAlsoDuringTheOpeningAndTheEnding) {
    struct Row {
        const char* name;
        bool endFirst;
    };
    const Row rows[] = {{"during the opening", false}, {"while the game is ending", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != &rows[0]) restart();
        h().advance(row.endFirst ? 1.2 : 0.3);
        if (row.endFirst) carry(at(0), kBag);
        ASSERT_TRUE(game()->frozen);
        expectBackLeavesForTheMap();
    }
}

// Pictures of the interesting moments, to look at (written beside the test binary).
TEST_F(Game05, ScreensOfAGame) {
    h().advance(2.5);
    EXPECT_TRUE(shot("game05-play.png"));
    h().down(at(1).x, at(1).y);
    h().move(kBag.x + 40, kBag.y + 120);
    h().advance(0.1);
    EXPECT_TRUE(shot("game05-drag.png"));
    h().up(kBag.x, kBag.y);
    h().advance(0.8);
    for (int i : {3, 5, 12, 15}) put(i, kThings[i].tag);
    EXPECT_TRUE(shot("game05-right.png"));
    carry(at(0), kBag);
    h().advance(0.8);
    EXPECT_TRUE(shot("game05-wrong.png"));
}

}  // namespace

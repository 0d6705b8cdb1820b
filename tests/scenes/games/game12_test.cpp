// Game 12 through the harness: the conveyor, the waves of children, right and wrong drops, the
// win after twenty children and the back button.

#include <cstdlib>
#include <filesystem>
#include <set>

#include "SceneFixture.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Random.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain12.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
constexpr float kBelt = 178;
const float kPlaces[4] = {133 + kOffset, 390 + kOffset, 647 + kOffset, 904 + kOffset};
// The children of a wave have arrived and their balloons are full size.
constexpr double kWaveReady = 2.9;

class Game12 : public SceneFixture {
protected:
    void SetUp() override {
        eng::seedRandom(12);
        std::srand(12);
        launch(&SceneBermain12::scene);
    }

    SceneBermain12* game() const { return layer<SceneBermain12>(); }

    // A sandal with this number riding the belt well inside the window, or null.
    eng::Sprite* onBelt(int number) const {
        for (eng::Sprite* s : game()->conveyor())
            if (s->getTag() == number && s->isVisible() && s->isRunningAnyAction() &&
                s->getPositionY() == kBelt && s->getPositionX() > 100 && s->getPositionX() < 1250)
                return s;
        return nullptr;
    }
    // Any sandal on the belt that child i did not ask for.
    eng::Sprite* notFor(int i) const {
        for (int n = 1; n <= SceneBermain12::kSandals; ++n)
            if (n != game()->child(i)->getTag())
                if (eng::Sprite* s = onBelt(n)) return s;
        return nullptr;
    }
    // Waits (at most `seconds`) for a sandal with this number to come along the belt.
    eng::Sprite* waitFor(int number, double seconds = 60) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (eng::Sprite* s = onBelt(number)) return s;
            h().advance(0.1);
        }
        return nullptr;
    }
    void carry(eng::Sprite* sandal, eng::Vec2 to) {
        const eng::Vec2 from = sandal->getPosition();
        h().drag(from.x, from.y, to.x, to.y, 0.25);
    }
    void carryToChild(eng::Sprite* sandal, int i) { carry(sandal, game()->child(i)->getPosition()); }
    // Serves child i of the current wave with the sandals it asked for.
    void serve(int i) {
        eng::Sprite* s = waitFor(game()->child(i)->getTag());
        ASSERT_NE(s, nullptr) << "the sandals of child " << i << " never came";
        carryToChild(s, i);
    }
};

TEST_F(Game12, ServingTwentyChildrenWinsThreeSecondsAfterTheLast) {
    h().advance(1.5);
    shot("game12-opening");
    for (int wave = 0; wave < 5; ++wave) {
        SCOPED_TRACE(wave);
        h().advance(kWaveReady);
        for (int i = 0; i < 4; ++i) {
            serve(i);
            EXPECT_EQ(game()->child(i)->getTag(), 0) << "served";
            if (wave == 0 && i == 0) {
                h().advance(0.3);
                shot("game12-served");
            }
        }
        EXPECT_EQ(game()->servedInAll, 4 * (wave + 1));
        if (wave < 4) {
            h().advance(3.0);
            EXPECT_EQ(game()->servedInWave, 0) << "a new wave came 3 s after its fourth child";
        }
    }
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
    const double lastThanks = lines("effect").back().t;
    EXPECT_EQ(scenes().size(), 1u) << "only the game itself so far";
    shot("game12-last");
    h().advance(3.1);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneResult");
    EXPECT_NEAR(asked.back().t - lastThanks, 3.0, 0.05);
    EXPECT_EQ(GlobalVar::resultsGame, 12);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

TEST_F(Game12, ARightDropSendsTheChildAwayInItsNewSandals) {
    h().advance(1 + kWaveReady);
    const int kind = game()->kindOf(2);
    eng::Sprite* sandal = waitFor(game()->child(2)->getTag());
    ASSERT_NE(sandal, nullptr);
    const std::string picture = sandal->frameName();
    h().clearTrace();
    carryToChild(sandal, 2);
    EXPECT_FALSE(sandal->isVisible());
    EXPECT_FALSE(game()->balloon(2)->isVisible());
    EXPECT_EQ(game()->child(2)->getLocalZOrder(), 0);
    EXPECT_EQ(effects().back(), "sfx/voices_id/senang" + std::to_string(kind) + ".ogg");
    eng::Sprite* worn = dynamic_cast<eng::Sprite*>(h().find("worn"));
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->frameName(), picture);
    EXPECT_FLOAT_EQ(worn->getPositionY(), 384 - 100);
    h().advance(0.6);
    EXPECT_EQ(count("sfx/jalan_sandal.ogg"), 1);
    h().advance(2.0);
    EXPECT_LT(game()->child(2)->getPositionX(), 0) << "hopped off to the left";
    EXPECT_NEAR(worn->getPositionX(), game()->child(2)->getPositionX(), 0.5) << "the sandals go along";
}

TEST_F(Game12, MissedDropsFallAwayAndCountForNothing) {
    h().advance(1 + kWaveReady);
    // Child 0 served first, so that dropping on it again is a miss.
    serve(0);
    const int before = game()->servedInAll;
    struct Miss {
        const char* what;
        std::function<eng::Sprite*()> pick;
        std::function<eng::Vec2()> where;
    };
    const Miss misses[] = {
        {"another child's sandals", [this] { return notFor(1); },
         [this] { return game()->child(1)->getPosition(); }},
        {"a child already served", [this] { return waitFor(1 + game()->lastSandal % 12, 10); },
         [this] { return game()->child(0)->getPosition(); }},
        {"nobody there", [this] { return notFor(3); },
         [] {
             return eng::Vec2{683, 650};
         }},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.what);
        eng::Sprite* s = nullptr;
        for (int tries = 0; !s && tries < 100; ++tries) {
            s = m.pick();
            if (!s) h().advance(0.1);
        }
        ASSERT_NE(s, nullptr);
        h().clearTrace();
        carry(s, m.where());
        EXPECT_EQ(effects().back(), "sfx/bendabalik.ogg");
        const float y = s->getPositionY();
        if (m.what == misses[0].what) {
            h().advance(0.1);
            shot("game12-wrong");
            h().advance(0.45);
        } else {
            h().advance(0.55);
        }
        EXPECT_FALSE(s->isVisible()) << "it fell out of sight";
        EXPECT_NEAR(s->getPositionY(), y - 800, 1);
        EXPECT_EQ(game()->servedInAll, before);
    }
    EXPECT_NE(game()->child(1)->getTag(), 0) << "still waiting";
}

TEST_F(Game12, ABalloonStillGrowingRefusesEvenTheRightSandals) {
    h().advance(3.0);  // the first wave's balloons are up
    // Hold a sandal, then bring on waves until child 0 of the new one wants exactly that pair.
    eng::Sprite* s = nullptr;
    for (int n = 1; !s && n <= 9; ++n) s = onBelt(n);
    ASSERT_NE(s, nullptr);
    h().down(s->getPositionX(), s->getPositionY());
    h().stepFrames(1);
    ASSERT_TRUE(game()->drag.dragging);
    for (int tries = 0; tries < 1000 && game()->child(0)->getTag() != s->getTag(); ++tries) game()->mulai();
    ASSERT_EQ(game()->child(0)->getTag(), s->getTag());
    // Child 0 arrives 2 s later; its balloon is full size 0.2 s after that.
    h().advance(2.05);
    ASSERT_LT(game()->balloon(0)->getScale(), 1.0f);
    const eng::Vec2 at = game()->child(0)->getPosition();
    h().move(at.x, at.y);
    h().up(at.x, at.y);
    h().stepFrames(1);
    EXPECT_EQ(effects().back(), "sfx/bendabalik.ogg");
    EXPECT_NE(game()->child(0)->getTag(), 0);
    EXPECT_EQ(game()->servedInAll, 0);
}

TEST_F(Game12, OnTwoChildrenAtOnceOnlyTheFirstIsAsked) {
    h().advance(1 + kWaveReady);
    // Child 1's sandals dropped half over child 0 as well: child 0 decides, and it wants others.
    eng::Sprite* s = waitFor(game()->child(1)->getTag());
    ASSERT_NE(s, nullptr);
    const eng::Rect box0 = game()->child(0)->getBoundingBox();
    const eng::Vec2 between{box0.maxX(), 384};
    carry(s, between);
    ASSERT_TRUE(s->getBoundingBox().intersects(game()->child(1)->getBoundingBox()));
    EXPECT_EQ(effects().back(), "sfx/bendabalik.ogg");
    EXPECT_NE(game()->child(1)->getTag(), 0);
    EXPECT_NE(game()->child(0)->getTag(), 0);
}

TEST_F(Game12, AWaveAsksForSandalsInTheRangeOfEachChild) {
    h().advance(1.0);
    for (int round = 0; round < 200; ++round) {
        game()->mulai();
        std::set<int> kinds;
        int w[4];
        for (int i = 0; i < 4; ++i) {
            const int kind = game()->kindOf(i);
            kinds.insert(kind);
            w[i] = game()->child(i)->getTag();
            if (kind <= 4) {
                EXPECT_TRUE(w[i] >= 1 && w[i] <= 9) << kind << " wants " << w[i];
            } else {
                EXPECT_TRUE(w[i] >= 4 && w[i] <= 12) << kind << " wants " << w[i];
            }
        }
        EXPECT_EQ(kinds.size(), 4u) << "four different children";
        EXPECT_NE(w[1], w[0]);
        EXPECT_NE(w[3], w[1]);
        EXPECT_NE(w[3], w[2]);
    }
}

TEST_F(Game12, TheChildrenHopInAndTheirBalloonsPopUpInTurn) {
    h().advance(0.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(game()->balloon(i)->isVisible());
        EXPECT_FLOAT_EQ(game()->balloon(i)->getScale(), 0);
    }
    h().advance(2.0);  // 2.1 s: child 0 is there and its balloon grows; the others still hop
    EXPECT_NEAR(game()->child(0)->getPositionX(), kPlaces[0], 0.5);
    EXPECT_GT(game()->balloon(0)->getScale(), 0);
    EXPECT_GT(game()->child(3)->getPositionX(), kPlaces[3] + 1);
    EXPECT_FLOAT_EQ(game()->balloon(3)->getScale(), 0);
    const auto stops = lines("effect_stop");
    h().advance(0.6);  // 2.7 s
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(game()->child(i)->getPositionX(), kPlaces[i], 0.5);
    EXPECT_LT(game()->balloon(3)->getScale(), 1.0f);
    // The footsteps stopped at 2.6 s, by the id they were started with.
    unsigned steps = 0;
    for (const auto& l : lines("effect"))
        if (l.str("path") == "sfx/jalan.ogg") steps = l.doc["id"].GetUint();
    bool stopped = false;
    for (const auto& l : lines("effect_stop"))
        if (l.doc["id"].GetUint() == steps) {
            stopped = true;
            EXPECT_NEAR(l.t, 2.6, 0.05);
        }
    EXPECT_TRUE(stopped);
    h().advance(0.2);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(game()->balloon(i)->getScale(), 1);
}

TEST_F(Game12, TheBeltBringsADifferentSandalEverySecondAndClearsTheFallen) {
    h().advance(0.5);
    EXPECT_TRUE(game()->conveyor().empty());
    int last = -1;
    for (int second = 1; second <= 30; ++second) {
        h().advance(1.0);
        ASSERT_FALSE(game()->conveyor().empty());
        EXPECT_NE(game()->lastSandal, last) << "never the same twice in a row";
        last = game()->lastSandal;
    }
    // A sandal crosses the window in 5 s and is gone; one gone sandal is cleared each second, so
    // the belt holds the five or six on the way and no more.
    EXPECT_LE(game()->conveyor().size(), 7u);
    const eng::Sprite* newest = game()->conveyor().back();
    const float x = newest->getPositionX();
    h().advance(1.0);
    EXPECT_NEAR(x - newest->getPositionX(), (2 * kOffset + 1495) / 5, 8);
    EXPECT_EQ(count("sfx/conveyor.ogg"), 1);
    EXPECT_TRUE(lines("effect").size() > 0);
    for (const auto& l : lines("effect"))
        if (l.str("path") == "sfx/conveyor.ogg") {
            EXPECT_TRUE(l.doc["loop"].GetBool());
            EXPECT_NEAR(l.t, 1.0, 0.05) << "it starts with play";
        }
}

TEST_F(Game12, BackIsIgnoredDuringTheFirstSecondThenLeavesForTheMap) {
    h().advance(0.5);
    h().key(eng::KEY_BACK);
    h().advance(0.2);
    EXPECT_EQ(scenes().size(), 1u) << "still frozen";
    h().advance(0.5);
    h().key(eng::KEY_BACK);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

}  // namespace

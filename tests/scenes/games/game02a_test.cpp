// Game 2's toothpaste screen through the harness: the tube onto a brush (and beside it), the
// second visit with one child left, the duck and the faces, the back key, and the whole game from
// the toothpaste screen through both brushing visits to the result screen.

#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "app/CustomVar.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain02A.h"
#include "scenes/games/SceneBermain02B.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
const eng::Vec2 kTube{962 + kOffset, 93};
const eng::Vec2 kBrushCewek{722 + kOffset, 119}, kBrushCowok{305 + kOffset, 119};
const eng::Vec2 kFaceCewek{758 + kOffset, 379}, kFaceCowok{237 + kOffset, 372};
const eng::Vec2 kDuck{57 + kOffset, 106};

class Game02A : public SceneFixture {
protected:
    // Where game 2 stands when the screen opens: who has brushed, how many brushing visits.
    void open(int brushed, int visits) {
        launch([brushed, visits] {
            CustomVar::indexGosokGigi = brushed;
            CustomVar::jumlahGosokGigi = visits;
            return SceneBermain02A::scene();
        });
    }

    SceneBermain02A* game() const { return layer<SceneBermain02A>(); }
    eng::Sprite* sprite(const std::string& name) const { return dynamic_cast<eng::Sprite*>(h().find(name)); }
    std::string frameOf(const std::string& name) const {
        auto* s = sprite(name);
        return s ? s->frameName() : "(none)";
    }
    // Carries the tube from its place to `to` and lets go.
    void dropTube(eng::Vec2 to) { h().drag(kTube.x, kTube.y, to.x, to.y, 0.3); }
};

TEST_F(Game02A, FirstVisitPlaysTheInstructionAndShowsTheHandCarryingTheTube) {
    open(-1, 0);
    h().advance(0.1);
    EXPECT_EQ(count("sfx/voices_id/game2atag.ogg"), 1);
    eng::Sprite* hand = sprite("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    // One round takes it to the sister's brush, the next to the brother's.
    h().advance(0.95);
    EXPECT_NEAR(hand->getPositionX(), 679 + kOffset, 15);
    EXPECT_NEAR(hand->getPositionY(), 83, 3);
    h().advance(0.9 + 1.0);
    EXPECT_NEAR(hand->getPositionX(), 413 + kOffset, 15);
    EXPECT_NEAR(hand->getPositionY(), 79, 3);
    // Taking up the tube puts it away for good.
    h().down(kTube.x, kTube.y);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(hand->isRunningAnyAction());
    h().up(kTube.x, kTube.y);
}

// Each row: the brush the tube is dropped on, and what follows for that child.
struct Choice {
    const char* child;
    eng::Vec2 brush;
    int index;
    const char* voice;
    float rotation;  // the tube's turn while it squeezes
    float along;     // the way it moves while squeezing
};
void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.child;
}
const Choice kChoices[] = {
    {"Cewek", kBrushCewek, 0, "sfx/voices_id/kakak_cewek_ya.ogg", 180, -70},
    {"Cowok", kBrushCowok, 1, "sfx/voices_id/adik_cowok_ya.ogg", -70, 70},
};

class Game02AChoice : public Game02A, public ::testing::WithParamInterface<Choice> {};

TEST_P(Game02AChoice, TheTubeOnABrushSqueezesThePasteAndOpensThatChildsBrushing) {
    const Choice& c = GetParam();
    open(-1, 0);
    h().advance(1.1);
    dropTube(c.brush);
    ASSERT_TRUE(game()->frozen);
    EXPECT_TRUE(game()->hit);
    EXPECT_EQ(CustomVar::indexGosokGigi, c.index);
    EXPECT_EQ(count(c.voice), 1);
    EXPECT_EQ(frameOf(std::string("face") + c.child), std::string("SceneBermain02A/AniKarakter") +
                                                          (c.index ? "AdikCowok" : "KakakCewek") +
                                                          "Bermain024.png");
    // The paste starts empty and waits half a second while the tube turns over the brush.
    eng::Sprite* paste = sprite(std::string("paste") + c.child);
    eng::Sprite* tube = sprite("tube");
    EXPECT_FLOAT_EQ(paste->getScaleX(), 0);
    const float startX = tube->getPositionX();
    h().advance(0.55);
    EXPECT_NEAR(tube->getRotation(), c.rotation, 0.5);
    EXPECT_EQ(count("sfx/odol.ogg"), 1);
    h().advance(0.9);  // 0.95 s into the squeeze
    EXPECT_NEAR(tube->getPositionX() - startX, c.along * 0.95f, 2);
    EXPECT_NEAR(paste->getScaleX(), 0.95f, 0.02);
    h().advance(0.1);
    EXPECT_FLOAT_EQ(paste->getScaleX(), 1);
    EXPECT_TRUE(scenes().size() == 1) << "the tube first goes home";
    h().advance(0.5);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneBermain02B");
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_NEAR(asked.back().t - lines("scene").front().t, 1.1 + 0.3 + 2.0, 0.1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    h().advance(1);
    ASSERT_NE(layer<SceneBermain02B>(), nullptr);
    EXPECT_EQ(frameOf("brush"), std::string("SceneBermain02B/SikatGosok") + c.child + ".png");
}

TEST_F(Game02A, TheTubeDroppedAnywhereButOnABrushGoesHome) {
    open(-1, 0);
    h().advance(1.1);
    const eng::Vec2 home = kTube;
    const struct {
        const char* where;
        eng::Vec2 at;
    } drops[] = {
        {"the sister's face", kFaceCewek},
        {"the brother's body", {257 + kOffset, 250}},
        {"the empty wall", {512 + kOffset, 620}},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.where);
        dropTube(d.at);
        EXPECT_TRUE(game()->frozen) << "while it travels back";
        // Both children look at the tube while it is held and look ahead again once it is let go.
        EXPECT_EQ(frameOf("faceCewek").rfind("SceneBermain02A/AniKarakterKakakCewekBermain02", 0), 0u);
        EXPECT_NE(frameOf("faceCewek"), "SceneBermain02A/AniKarakterKakakCewekBermain023.png");
        h().advance(0.55);
        EXPECT_FALSE(game()->frozen);
        EXPECT_NEAR(sprite("tube")->getPositionX(), home.x, 0.01);
        EXPECT_NEAR(sprite("tube")->getPositionY(), home.y, 0.01);
    }
    EXPECT_FALSE(game()->hit);
    EXPECT_EQ(CustomVar::indexGosokGigi, -1);
    EXPECT_TRUE(scenes().size() == 1);
}

TEST_F(Game02A, HoldingTheTubeTheChildrenLookAtIt) {
    open(-1, 0);
    h().advance(1.1);
    h().down(kTube.x, kTube.y);
    h().advance(1.0);  // the faces' blinking is stopped, not merely overdrawn once
    EXPECT_EQ(frameOf("faceCewek"), "SceneBermain02A/AniKarakterKakakCewekBermain023.png");
    EXPECT_EQ(frameOf("faceCowok"), "SceneBermain02A/AniKarakterAdikCowokBermain023.png");
    h().move(600, 400);
    EXPECT_NEAR(sprite("tube")->getPositionX(), 600, 0.01);
    h().up(600, 400);
}

TEST_P(Game02AChoice, SecondVisitOffersOnlyTheChildStillToBrush) {
    const Choice& done = GetParam();
    const Choice& left = kChoices[1 - done.index];
    open(done.index, 1);
    h().advance(1.1);
    EXPECT_EQ(count("sfx/voices_id/game2atag.ogg"), 0);
    EXPECT_FALSE(sprite("hand")->isVisible());
    for (const char* part : {"face", "faceArea", "brush", "paste"}) {
        EXPECT_FALSE(sprite(std::string(part) + done.child)->isVisible()) << part;
        EXPECT_TRUE(sprite(std::string(part) + left.child)->isVisible()) << part;
    }
    // The gone child's brush takes no paste, and its face does not answer.
    dropTube(done.brush);
    h().advance(0.55);
    EXPECT_FALSE(game()->hit);
    const eng::Vec2 face = done.index ? kFaceCowok : kFaceCewek;
    h().tap(face.x, face.y);
    EXPECT_EQ(count("sfx/hem_hem1.ogg") + count("sfx/hem_hem2.ogg"), 0);
    dropTube(left.brush);
    EXPECT_TRUE(game()->hit);
    EXPECT_EQ(CustomVar::indexGosokGigi, left.index);
    h().advance(2.1);
    EXPECT_EQ(scenes().back(), "SceneBermain02B");
}

INSTANTIATE_TEST_SUITE_P(Children, Game02AChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& p) { return std::string(p.param.child); });

TEST_F(Game02A, TheDuckAndTheFacesReactAgainOnlyOnceTheirReactionIsOver) {
    open(-1, 0);
    h().advance(1.1);
    const struct {
        const char* what;
        eng::Vec2 at, other;  // `other` shares the same reaction flag
        const char* sound;
        double busy;
    } toys[] = {
        {"duck", kDuck, kDuck, "sfx/mainan.ogg", 1.5},
        {"faces", kFaceCewek, kFaceCowok, "sfx/hem_hem1.ogg", 2.0},
    };
    for (const auto& t : toys) {
        SCOPED_TRACE(t.what);
        h().clearTrace();
        h().tap(t.at.x, t.at.y);
        EXPECT_EQ(count(t.sound), 1);
        h().advance(t.busy - 0.2);
        h().tap(t.other.x, t.other.y);
        EXPECT_EQ(effects().size(), 1u) << "still busy";
        h().advance(0.3);
        h().tap(t.at.x, t.at.y);
        EXPECT_EQ(count(t.sound), 2) << "free again";
        h().advance(t.busy + 0.1);
    }
    h().tap(kFaceCowok.x, kFaceCowok.y);
    EXPECT_EQ(count("sfx/hem_hem2.ogg"), 1);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(lines("scene").size(), 0u) << "no screen was asked for since the trace was cleared";
}

TEST_F(Game02A, ANodCutShortByTheTubeLeavesTheFaceOnItsHead) {
    open(-1, 0);
    h().advance(1.1);
    eng::Sprite* face = sprite("faceCewek");
    const eng::Vec2 faceHome = face->getPosition();
    h().tap(kFaceCewek.x, kFaceCewek.y);
    h().advance(0.3);
    dropTube({512 + kOffset, 620});  // let go mid-nod: the faces are reset
    h().advance(2.0);
    EXPECT_NEAR(face->getPositionX(), faceHome.x, 0.01);
    EXPECT_NEAR(face->getPositionY(), faceHome.y, 0.01);
}

TEST_F(Game02A, NothingMovesDuringTheOpening) {
    open(-1, 0);
    h().advance(0.3);
    ASSERT_TRUE(game()->frozen);
    h().drag(kTube.x, kTube.y, kBrushCewek.x, kBrushCewek.y, 0.3);
    h().tap(kDuck.x, kDuck.y);
    EXPECT_NEAR(sprite("tube")->getPositionX(), kTube.x, 0.01);
    EXPECT_EQ(count("sfx/mainan.ogg"), 0);
    EXPECT_EQ(CustomVar::indexGosokGigi, -1);
}

TEST_F(Game02A, BackWaitsForTheOpeningThenLeavesForTheMapWithoutAnInterstitial) {
    open(-1, 0);
    h().advance(0.3);
    h().key(eng::KEY_BACK);
    EXPECT_TRUE(scenes().size() == 1) << "ignored while frozen";
    h().advance(0.8);
    h().key(eng::KEY_BACK);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
}

// The whole game: the sister first, then the brother, and the result.
TEST_F(Game02A, BothChildrenBrushedEndsOnTheResultScreenWithSuccess) {
    open(-1, 0);
    auto brushAll = [this] {
        auto* brushing = layer<SceneBermain02B>();
        ASSERT_NE(brushing, nullptr);
        h().advance(1.1);
        const eng::Vec2 home = h().find("brush")->getPosition();
        h().down(home.x, home.y);
        for (int n = 0; n < SceneBermain02B::kSpots; ++n) {
            const eng::Vec2 spot = h().find("spot" + std::to_string(n))->getPosition();
            for (int k = 0; k < 51; ++k) h().move(spot.x - 40 + k % 2, spot.y - 40);
        }
        EXPECT_EQ(brushing->clean, SceneBermain02B::kSpots);
        h().up(0, 0);
        h().advance(2.1);
    };
    h().advance(1.1);
    dropTube(kBrushCewek);
    h().advance(3);
    brushAll();
    EXPECT_EQ(scenes().back(), "SceneBermain02A");
    h().advance(1);
    EXPECT_EQ(count("sfx/voices_id/game2atag.ogg"), 1) << "the prompt only on the first visit";
    EXPECT_FALSE(h().find("brushCewek")->isVisible());
    h().advance(0.5);
    dropTube(kBrushCowok);
    h().advance(3);
    EXPECT_EQ(frameOf("brush"), "SceneBermain02B/SikatGosokCowok.png");
    brushAll();

    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsGame, 2);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(CustomVar::indexGosokGigi, -1);
    EXPECT_EQ(CustomVar::jumlahGosokGigi, 0);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
}

// Half way through, back on the toothpaste screen, the back key leaves the game; the map forgets
// the child who brushed, so the next start offers both again.
TEST_F(Game02A, LeavingHalfWayThroughStartsAfreshNextTime) {
    open(0, 1);
    h().advance(1.1);
    h().key(eng::KEY_BACK);
    h().advance(1.0);
    EXPECT_EQ(scenes().back(), "SceneMap");
    EXPECT_EQ(CustomVar::indexGosokGigi, -1);
    EXPECT_EQ(CustomVar::jumlahGosokGigi, 0);
}

}  // namespace

// Game 6 through the harness: sorting the rubbish into the two bins, the vacuum over the dust, the
// star burst and the ending, the wrong bin and the back key.

#include <algorithm>

#include "SceneFixture.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain06.h"

namespace {

constexpr float kOffset = 171;
constexpr double kBinsIn = 8.3;  // the bins have arrived and play starts
const eng::Vec2 kInorganicBin{726 + kOffset, 148}, kOrganicBin{300 + kOffset, 151};
const eng::Vec2 kVacuumHome{513 + kOffset, 94};

class Game06 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain06::scene); }

    SceneBermain06* game() const { return layer<SceneBermain06>(); }
    eng::Sprite* piece(int i) const { return game()->pieces[i]; }
    // Above a bin, where its opening takes a piece in.
    static eng::Vec2 overBin(eng::Vec2 bin) { return bin + eng::Vec2{0, 150}; }

    // Drags piece i into its own bin and waits for it to drop in.
    void sort(int i) {
        const eng::Vec2 p = piece(i)->getPosition();
        h().down(p.x, p.y);
        const eng::Vec2 to = overBin(piece(i)->getTag() == 1 ? kInorganicBin : kOrganicBin);
        h().move(to.x, to.y);
        h().up(to.x, to.y);
        h().advance(0.6);
    }
    void sortAll() {
        until(kBinsIn);
        for (int i = 0; i < SceneBermain06::kPieces; ++i) sort(i);
    }
    // Stage 2 with the vacuum in place.
    void toStageTwo() {
        sortAll();
        h().advance(1.7 + 1.0);
        ASSERT_EQ(game()->stage, 2);
    }
    // Where the vacuum puts its nozzle over a dust spot.
    eng::Vec2 nozzleOver(int spot) const { return game()->spots[spot]->getPosition() + eng::Vec2{0, 50}; }
    // Keeps moving the held vacuum over a spot (a pixel to and fro) until that spot is clean.
    void suck(int spot) {
        const eng::Vec2 at = nozzleOver(spot);
        for (int n = 0; n < 400 && game() && game()->spots[spot]->getTag() == 1; ++n)
            h().move(at.x + (n % 2), at.y);
    }
};

TEST_F(Game06, SortingEveryPieceThenVacuumingEverySpotWins) {
    h().advance(0.5);
    shot("game06_opening.png");
    until(kBinsIn);
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(count("sfx/voices_id/game6tag2.ogg"), 1);
    EXPECT_EQ(count("sfx/voices_id/game6tag3.ogg"), 1);
    EXPECT_TRUE(h().find("hand")->isVisible());
    shot("game06_bins.png");
    for (int i = 0; i < SceneBermain06::kPieces; ++i) {
        SCOPED_TRACE(i + 1);
        sort(i);
        EXPECT_TRUE(game()->sorted[i]);
        EXPECT_FALSE(piece(i)->isVisible()) << "dropped into the bin";
    }
    EXPECT_EQ(game()->counter, SceneBermain06::kPieces);
    EXPECT_EQ(count("sfx/taruh.ogg"), SceneBermain06::kPieces);
    int praise = 0;
    for (int n = 1; n <= 4; ++n) praise += count("sfx/voices_id/true" + std::to_string(n) + ".ogg");
    EXPECT_EQ(praise, SceneBermain06::kPieces);

    // The bins and their fronts leave below the room, each front under its own bin.
    h().advance(1.7 + 1.0);
    for (const char* name : {"binInorganic", "binOrganic"}) EXPECT_LT(h().find(name)->getPositionY(), -140);
    ASSERT_EQ(game()->stage, 2);
    EXPECT_EQ(count("sfx/voices_id/game6tag4.ogg"), 1);
    EXPECT_FLOAT_EQ(h().find("vacuum")->getScale(), 1);
    shot("game06_vacuum.png");

    h().down(kVacuumHome.x, kVacuumHome.y);
    for (int spot = 0; spot < SceneBermain06::kSpots && game() && !game()->frozen; ++spot) {
        SCOPED_TRACE(spot);
        suck(spot);
        EXPECT_EQ(game()->spots[spot]->getOpacity(), 0);
        if (spot == 9) shot("game06_sucking.png");
    }
    ASSERT_TRUE(game()->frozen);
    EXPECT_EQ(game()->counter, SceneBermain06::kSpots);
    EXPECT_EQ(count("sfx/star.ogg"), 1);
    ASSERT_NE(h().find("starBurst"), nullptr);
    h().advance(0.2);
    shot("game06_star.png");
    h().up(500, 500);
    h().advance(1.2);
    EXPECT_EQ(scenes().size(), 1u) << "1.5 s after the last spot, not before";
    h().advance(0.2);
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsGame, 6);
    EXPECT_EQ(GlobalVar::resultsType, 1);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    // Every sound of the game is in the generated tree (a missing one would play as silence).
    for (const auto& path : effects()) EXPECT_TRUE(eng::Files::exists(path)) << path;
}

TEST_F(Game06, APieceOverTheWrongBinStaysInHandAndGoesBackOnRelease) {
    until(kBinsIn);
    const int organic = 4;  // piece 5
    ASSERT_EQ(piece(organic)->getTag(), 2);
    const eng::Vec2 home = piece(organic)->getPosition();
    h().down(home.x, home.y);
    const eng::Vec2 wrong = overBin(kInorganicBin);
    h().move(wrong.x, wrong.y);
    EXPECT_FALSE(game()->hit);
    EXPECT_EQ(piece(organic)->getPosition(), wrong) << "it keeps following the finger";
    EXPECT_EQ(h().find("binInorganic")->isVisible(), true);
    h().move(wrong.x + 10, wrong.y);
    EXPECT_EQ(piece(organic)->getPosition(), (wrong + eng::Vec2{10, 0}));
    h().up(wrong.x + 10, wrong.y);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_TRUE(game()->frozen) << "until it is back";
    h().advance(0.55);
    EXPECT_EQ(piece(organic)->getPosition(), home);
    EXPECT_FALSE(game()->frozen);
    EXPECT_FALSE(game()->sorted[organic]);
    EXPECT_EQ(game()->counter, 0);
}

TEST_F(Game06, ASortedPieceCannotBePickedUpAgain) {
    until(kBinsIn);
    const eng::Vec2 home = piece(0)->getPosition();
    sort(0);
    h().down(home.x, home.y);
    h().move(home.x + 50, home.y);
    h().up(home.x + 50, home.y);
    EXPECT_FALSE(game()->drag.dragging);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);
    EXPECT_EQ(game()->counter, 1);
}

TEST_F(Game06, BeforeTheBinsComePiecesMoveButNoneIsTaken) {
    until(1.2);  // touches work after the first second
    const eng::Vec2 home = piece(1)->getPosition();
    h().down(home.x, home.y);
    const eng::Vec2 over = overBin(kInorganicBin);
    h().move(over.x, over.y);
    EXPECT_FALSE(game()->hit);
    h().up(over.x, over.y);
    h().advance(0.55);
    EXPECT_EQ(piece(1)->getPosition(), home);

    // A piece still in hand when the bins arrive goes home rather than staying where it was left.
    until(7.0);
    h().down(home.x, home.y);
    h().move(600, 600);
    until(7.9);
    EXPECT_EQ(piece(1)->getPosition(), home);
    h().up(600, 600);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1) << "the release after the bins came does nothing";
}

TEST_F(Game06, EachNozzlePassTakesFiveFromASpotAndTheMotorRunsWhileHeld) {
    toStageTwo();
    const int spot = 18;  // alone at the bottom right
    h().down(kVacuumHome.x, kVacuumHome.y);
    EXPECT_EQ(count("sfx/vacum.ogg"), 1) << "the first nozzle test starts the motor";
    EXPECT_EQ(h().find("vacuum") != nullptr, true);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(h().find("vacuum"))->frameName(), "SceneBermain06/VacuumHidup.png");
    const eng::Vec2 at = nozzleOver(spot);
    h().move(at.x, at.y);
    EXPECT_EQ(game()->spots[spot]->getOpacity(), 250);
    h().move(at.x + 1, at.y);
    EXPECT_EQ(game()->spots[spot]->getOpacity(), 245);
    h().advance(1);  // holding still does nothing
    EXPECT_EQ(game()->spots[spot]->getOpacity(), 245);
    EXPECT_EQ(count("sfx/vacum.ogg"), 1) << "one loop while held";
    h().up(at.x + 1, at.y);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(h().find("vacuum"))->frameName(), "SceneBermain06/VacuumMati.png");
    EXPECT_EQ(game()->vacuumSound, -1);
    // Grabbed again over the spot: the touch start counts too, and the motor starts again.
    h().down(at.x, at.y + 40);
    EXPECT_EQ(count("sfx/vacum.ogg"), 2);
    EXPECT_EQ(game()->spots[spot]->getOpacity(), 240);
    h().up(at.x, at.y + 40);
}

class Game06Back : public Game06, public ::testing::WithParamInterface<const char*> {};

// Back leaves for the map at any time, also during the opening and the wait after the last spot.
TEST_P(Game06Back, LeavesForTheMap) {
    const std::string when = GetParam();
    if (when == "opening") {
        until(0.5);
    } else {
        toStageTwo();
        h().down(kVacuumHome.x, kVacuumHome.y);
        for (int spot = 0; spot < SceneBermain06::kSpots && !game()->frozen; ++spot) suck(spot);
        ASSERT_EQ(game()->nextScene, 1);
        h().advance(0.5);
    }
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    h().advance(1.5);
    const auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
}

INSTANTIATE_TEST_SUITE_P(OpeningAndEnding, Game06Back, ::testing::Values("opening", "ending"));

}  // namespace

// Game 3 through the harness: the children's requests, pouring, right and wrong serves, the
// result from the brother's bar, and the back key.

#include <algorithm>
#include <cmath>
#include <ostream>

#include "SceneFixture.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain03.h"

namespace {

// Plays the game with simulated touches, keys and clock steps, then judges it by the scene's
// public fields, node positions and the recorded sounds and scene requests. The scene is launched
// anew for each test, and touches are refused until the opening is over, so a test that plays
// first has to run the clock. The helpers build on each other: a drag makes the touch, pouring is
// a drag plus a wait, giving pours when needed and then drags the item, and a full playthrough
// repeats giving until a second scene is asked for. What a child wants is read from soal at run
// time, and no test expects a fixed request.
constexpr int kCewek = SceneBermain03::kCewek, kCowok = SceneBermain03::kCowok;

class Game03 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain03::scene); }

    SceneBermain03* game() const { return layer<SceneBermain03>(); }
    // Reports a missing node by name with a non-fatal check, because a fatal googletest assertion
    // cannot stand in a function that returns a value.
    eng::Node* node(const std::string& name) const {
        eng::Node* n = h().find(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
    eng::Vec2 at(const std::string& name) const { return node(name)->getPosition(); }
    static const char* side(int who) { return who == kCowok ? "Cowok" : "Cewek"; }
    eng::Vec2 childAt(int who) const { return at(std::string("anak") + side(who)); }
    std::string childFrame(int who) const {
        return dynamic_cast<eng::Sprite*>(node(std::string("anak") + side(who)))->frameName();
    }
    // A balloon counts as asking only at full scale, within 0.001, so one that is still growing or
    // shrinking reads as not asking.
    bool asking(int who) const {
        return std::abs(node(std::string("balon") + side(who))->getScale() - 1) < 0.001f;
    }

    // A finger goes down at `from`, moves in steps to `to` and lifts there.
    void drag(eng::Vec2 from, eng::Vec2 to) {
        h().down(from.x, from.y);
        // The factor runs from 1/8 to 8/8, so the last move already lies on the target and the
        // lift happens where the item is. One frame runs after each move, giving the scene time to
        // follow the finger.
        for (int i = 1; i <= 8; ++i) {
            const eng::Vec2 p = from + (to - from) * (i / 8.0f);
            h().move(p.x, p.y);
            h().stepFrames(1);
        }
        h().up(to.x, to.y);
    }
    // Pours the drink into its glass and waits until the jug is home.
    void pour(bool water) {
        drag(at(water ? "tekoAir" : "tekoSusu"), at(water ? "gelasAir" : "gelasSusu"));
        // Milk keeps the jug busy longest, 2.0 s against 1.7 s for water, so 2.2 s covers both.
        h().advance(2.2);
    }
    // Gives the child the item of `request` (pouring first when it is an empty glass), then waits
    // until the item has come to rest.
    void give(int who, int request) {
        eng::Sprite* item = game()->itemOfRequest(request);
        ASSERT_NE(item, nullptr);
        // Requests 2 and 3 are the water and milk glasses. A glass that is already full is not
        // poured again, since the jug would only slide home.
        if (request == 2 && !game()->gelasAirPenuh) pour(true);
        if (request == 3 && !game()->gelasSusuPenuh) pour(false);
        drag(item->getPosition(), childAt(who));
        h().advance(1.8);
    }
    // A request that is not the child's and needs no pouring.
    int wrongFor(int who) const { return game()->soal[who] == 1 ? 5 : 1; }

    // Plays to the end: each request of the brother is answered right until `rightForBoy` serves,
    // then wrong; the sister's are answered right when `girlRight`, else wrong. Checks on the way
    // that the two never ask for the same thing and that nobody asks for the same thing twice in a
    // row. Returns the number of requests each child showed.
    std::pair<int, int> playToTheEnd(int rightForBoy, bool girlRight) {
        // The requests come up after 1 s and the balloons need a little longer to reach full
        // scale.
        h().advance(1.6);
        // No request is -1, so the first one a child shows never counts as a repeat.
        int shown[2] = {0, 0}, last[2] = {-1, -1}, rightBoy = 0;
        // The launched scene is the first entry in scenes(), so a second entry means the game has
        // ended. The limit of 400 steps makes a game that gets stuck fail its checks instead of
        // looping for ever.
        for (int step = 0; step < 400 && scenes().size() < 2; ++step) {
            for (int who : {kCewek, kCowok}) {
                // Tested afresh for each child, because serving the first one runs the clock and
                // may change what the other shows or end the game.
                if (!asking(who) || game()->frozen) continue;
                const int request = game()->soal[who];
                // The two requests are compared only while both balloons are open; a child between
                // requests has none to compare.
                if (asking(kCewek) && asking(kCowok)) {
                    EXPECT_NE(game()->soal[kCewek], game()->soal[kCowok]);
                }
                EXPECT_NE(request, last[who]) << "the same request twice in a row";
                last[who] = request;
                ++shown[who];
                // The brother's right serves come first. With rightForBoy at 16, his requests 1 to
                // 16 are answered right and 17 to 20 wrong.
                const bool right = who == kCowok ? rightBoy < rightForBoy : girlRight;
                if (right && who == kCowok) ++rightBoy;
                give(who, right ? request : wrongFor(who));
            }
            // Time must pass even when neither child is asking, or the next balloon would never
            // open.
            h().advance(0.2);
        }
        return {shown[kCewek], shown[kCowok]};
    }
};

TEST_F(Game03, OpeningAsksBothChildrenAfterASecondAndRefusesTouchesBefore) {
    h().advance(0.5);
    EXPECT_TRUE(game()->frozen);
    const eng::Vec2 chicken = game()->itemOfRequest(1)->getPosition();
    drag(chicken, childAt(kCowok));
    EXPECT_EQ(game()->itemOfRequest(1)->getPosition(), chicken) << "nothing moves during the opening";
    // With the 0.5 s above this makes at least 1.2 s, past the 1 s mark but too early to rely on
    // the balloons being fully open.
    h().advance(0.7);  // 1 s: requests come up
    EXPECT_FALSE(game()->frozen);
    EXPECT_EQ(game()->jumlahSoal[kCewek], 1);
    EXPECT_EQ(game()->jumlahSoal[kCowok], 1);
    EXPECT_NE(game()->soal[kCewek], game()->soal[kCowok]);
    h().advance(0.6);
    EXPECT_TRUE(asking(kCewek));
    EXPECT_TRUE(asking(kCowok));
    shot("game03_opening.png");
    h().advance(4.2);
    for (const char* v : {"game3tag1", "game3tag2", "game3tag3"})
        EXPECT_EQ(count(std::string("sfx/voices_id/") + v + ".ogg"), 1) << v;
}

TEST_F(Game03, ARightServeFeedsTheChildAndFillsItsBarByFive) {
    h().advance(1.6);
    for (int who : {kCowok, kCewek}) {
        SCOPED_TRACE(side(who));
        // Drops the sounds of the pass before, so the counts below belong to this child alone.
        h().clearTrace();
        const int request = game()->soal[who];
        const int before = game()->jumlahSoal[who];
        eng::Sprite* item = game()->itemOfRequest(request);
        if (request == 2) pour(true);
        if (request == 3) pour(false);
        drag(item->getPosition(), childAt(who));
        h().advance(0.1);
        if (who == kCowok) shot("game03_right.png");
        h().advance(0.2);
        // rfind with position 0 is a starts-with test. The digits after the prefix are left open,
        // as the check is for the child's set of frames and not for one picture.
        EXPECT_EQ(childFrame(who).rfind(std::string("SceneBermain03/AniKarakter") +
                                            (who == kCowok ? "AdikCowok" : "KakakCewek") + "Bermain03",
                                        0),
                  0u);
        h().advance(1.5);
        EXPECT_FLOAT_EQ(game()->kenyang(who), 5);
        EXPECT_FALSE(asking(who));
        const std::string lower = who == kCowok ? "cowok" : "cewek";
        const bool drink = request == 2 || request == 3;
        // The clip may lie in either of two folders, so both counts are added; the sum of 1 also
        // rules out its playing twice.
        EXPECT_EQ(count("sfx/" + lower + (drink ? "_minum.ogg" : "_makan1.ogg")) +
                      count("sfx/voices_id/" + lower + (drink ? "_minum.ogg" : "_makan1.ogg")),
                  1);
        // 0.1 + 0.2 + 1.5 = 1.8 s have passed since the serve, short of the 2.5 s; the 0.8 s that
        // follow bring it to 2.6 s.
        EXPECT_EQ(game()->jumlahSoal[who], before) << "the next request waits 2.5 s";
        h().advance(0.8);
        EXPECT_EQ(game()->jumlahSoal[who], before + 1);
        EXPECT_NE(game()->soal[who], request);
    }
    EXPECT_FLOAT_EQ(game()->kenyang(kCowok), 5) << "each child has its own bar";
}

TEST_F(Game03, AWrongServeMakesTheChildCrossAndUsesUpTheRequest) {
    h().advance(1.6);
    struct Row {
        int who;
        bool glass;  // a full glass nobody asked for, else a food
        const char* cross;
        const char* voice;
    };
    const Row rows[] = {
        {kCowok, false, "SceneBermain03/AniKarakterAdikCowokBermain034.png", "sfx/voices_id/marah10.ogg"},
        {kCewek, true, "SceneBermain03/AniKarakterKakakCewekBermain034.png", "sfx/voices_id/marah8.ogg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(side(row.who));
        const int request = game()->soal[row.who];
        // Picks the drink this child did not ask for: milk (3) when it wants water (2), otherwise
        // water.
        const int wrongRequest = !row.glass ? wrongFor(row.who) : (request == 2 ? 3 : 2);
        if (row.glass) pour(wrongRequest == 2);
        // Pouring ran the clock for over 2 s; the serve is only a wrong one if the request is
        // still open.
        ASSERT_TRUE(asking(row.who));
        h().clearTrace();
        eng::Sprite* wrong = game()->itemOfRequest(wrongRequest);
        const eng::Vec2 home = wrong->getPosition();
        const int before = game()->jumlahSoal[row.who];
        drag(home, childAt(row.who));
        h().advance(0.1);
        EXPECT_EQ(childFrame(row.who), row.cross);
        EXPECT_EQ(count(row.voice), 1);
        EXPECT_FALSE(asking(row.who));
        if (!row.glass) shot("game03_wrong.png");
        h().advance(0.5);
        EXPECT_EQ(wrong->getPosition(), home) << "back where it was picked up";
        EXPECT_FLOAT_EQ(game()->kenyang(row.who), 0);
        // A refused drink is not used up, so the glass can be served again without pouring.
        if (row.glass) {
            EXPECT_TRUE(wrongRequest == 2 ? game()->gelasAirPenuh : game()->gelasSusuPenuh) << "still full";
        }
        EXPECT_EQ(game()->jumlahSoal[row.who], before);
        // 0.1 + 0.5 + 0.15 = 0.75 s after the serve, just past the 0.7 s; the check before it was
        // made at 0.6 s.
        h().advance(0.15);
        EXPECT_EQ(game()->jumlahSoal[row.who], before + 1) << "a new request 0.7 s later";
        EXPECT_NE(game()->soal[row.who], request);
        h().advance(0.6);
    }
}

TEST_F(Game03, AnItemDroppedBesideTheChildrenGoesBack) {
    h().advance(1.6);
    eng::Sprite* chicken = game()->itemOfRequest(1);
    const eng::Vec2 home = chicken->getPosition();
    // 512 is the middle of the 1024-wide layout and 171 its left margin, (1366 - 1024) / 2, so the
    // item is let go at x = 683, the middle of the screen.
    drag(home, {512 + 171, 650});
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    h().advance(1.05);
    EXPECT_EQ(chicken->getPosition(), home);
    EXPECT_FLOAT_EQ(game()->kenyang(kCewek) + game()->kenyang(kCowok), 0);
    // The 2 are the opening requests, one for each child.
    EXPECT_EQ(game()->jumlahSoal[kCewek] + game()->jumlahSoal[kCowok], 2) << "no request used";
}

TEST_F(Game03, AnEmptyGlassShowsHowToPourAndStaysPut) {
    h().advance(1.6);
    for (bool water : {true, false}) {
        SCOPED_TRACE(water ? "water" : "milk");
        const eng::Vec2 glass = at(water ? "gelasAir" : "gelasSusu");
        auto* hand = dynamic_cast<eng::Sprite*>(node("tangan"));
        h().down(glass.x, glass.y);
        h().advance(0.3);
        EXPECT_TRUE(hand->isVisible());
        EXPECT_TRUE(hand->isRunningAnyAction());
        // The same hand serves both drinks and is mirrored for the milk.
        EXPECT_EQ(hand->isFlippedX(), !water);
        if (water) shot("game03_pour_hint.png");
        h().move(childAt(kCowok).x, childAt(kCowok).y);
        h().up(childAt(kCowok).x, childAt(kCowok).y);
        EXPECT_EQ(at(water ? "gelasAir" : "gelasSusu"), glass) << "an empty glass is not picked up";
        EXPECT_FALSE(hand->isVisible());
    }
}

TEST_F(Game03, PouringFillsTheGlassAndBlocksTheTableUntilTheJugIsHome) {
    h().advance(1.6);
    struct Row {
        bool water;
        const char* jug;
        double busy;  // the jug tips, waits, tips back and goes home
    };
    for (const Row& row : {Row{true, "tekoAir", 1.7}, Row{false, "tekoSusu", 2.0}}) {
        SCOPED_TRACE(row.jug);
        h().clearTrace();
        const eng::Vec2 home = at(row.jug);
        drag(home, at(row.water ? "gelasAir" : "gelasSusu"));
        EXPECT_EQ(count("sfx/tuang2.ogg"), 1);
        // The glass counts as full as soon as the jug is let go over it, while the jug's own
        // movement has yet to run.
        EXPECT_TRUE(row.water ? game()->gelasAirPenuh : game()->gelasSusuPenuh);
        h().advance(0.75);
        shot(row.water ? "game03_pouring.png" : "game03_pouring_milk.png");
        // Nothing on the table can be picked up meanwhile.
        eng::Sprite* chicken = game()->itemOfRequest(1);
        const eng::Vec2 chickenHome = chicken->getPosition();
        h().down(chickenHome.x, chickenHome.y);
        h().move(chickenHome.x + 80, chickenHome.y + 80);
        EXPECT_EQ(chicken->getPosition(), chickenHome);
        h().up(chickenHome.x + 80, chickenHome.y + 80);
        // Brings the total to 0.05 s past the busy time: 1.75 s for water, 2.05 s for milk.
        h().advance(row.busy - 0.75 + 0.05);
        EXPECT_EQ(at(row.jug), home);
        EXPECT_FALSE(game()->sibukTuang);
        EXPECT_EQ(node(row.jug)->getLocalZOrder(), 0);
    }
    // The full glasses can now be carried; dropped beside the children they stay full.
    const eng::Vec2 glass = at("gelasAir");
    drag(glass, {512 + 171, 650});
    EXPECT_TRUE(game()->gelasAirPenuh);
    h().advance(1.05);
    EXPECT_EQ(at("gelasAir"), glass);
}

TEST_F(Game03, AJugOverAFullGlassDoesNotPourAndSlidesHome) {
    h().advance(1.6);
    pour(true);
    h().clearTrace();
    const eng::Vec2 home = at("tekoAir");
    drag(home, at("gelasAir"));
    EXPECT_EQ(count("sfx/tuang2.ogg"), 0);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    // The flag is raised for a plain slide home too, not just for a pour, and falls once the jug
    // is back.
    EXPECT_TRUE(game()->sibukTuang);
    h().advance(0.55);
    EXPECT_EQ(at("tekoAir"), home);
    EXPECT_FALSE(game()->sibukTuang);
}

TEST_F(Game03, AServedDrinkEmptiesTheGlassSoItMustBePouredAgain) {
    h().advance(1.6);
    // Wait for a child to ask for water.
    int who = -1;
    for (int i = 0; i < 60 && who < 0; ++i) {
        for (int w : {kCewek, kCowok})
            if (asking(w) && game()->soal[w] == 2) who = w;
        if (who >= 0) break;
        const int w = asking(kCewek) ? kCewek : kCowok;
        // A wrong serve uses up the request without feeding the child, so new requests keep coming
        // while both bars stay at 0. The 5 expected at the end therefore comes from the drink
        // alone.
        give(w, wrongFor(w));
        h().advance(0.3);
    }
    ASSERT_GE(who, 0) << "nobody asked for water";
    pour(true);
    const eng::Vec2 glass = at("gelasAir");
    drag(glass, childAt(who));
    h().advance(0.4);
    shot("game03_drink.png");
    EXPECT_FALSE(game()->gelasAirPenuh);
    // The drink's level is a progress timer, the first child of the glass node; 0 percent is an
    // empty glass.
    auto* content = dynamic_cast<eng::ProgressTimer*>(node("gelasAir")->getChildren().front().get());
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->getPercentage(), 0) << "drunk up in two sips";
    h().advance(1.5);
    EXPECT_EQ(at("gelasAir"), glass);
    EXPECT_FLOAT_EQ(game()->kenyang(who), 5);
}

// One whole game: how many of the brother's requests are answered right, whether the sister's are,
// and the result that follows.
struct Ending {
    int rightForBoy;
    bool girlRight;
    // 1 is a win, 2 a loss.
    int resultsType;
};

// googletest finds this overload by argument type and prints the row in words instead of raw bytes
// when a case fails.
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.rightForBoy << " right for the brother, the sister's " << (e.girlRight ? "right" : "wrong");
}

class Game03Ending : public Game03, public ::testing::WithParamInterface<Ending> {};

TEST_P(Game03Ending, TwentyRequestsEachThenTheResultFromTheBrothersBarAlone) {
    const Ending row = GetParam();
    // The pair comes back with the sister first, then the brother.
    const auto [girl, boy] = playToTheEnd(row.rightForBoy, row.girlRight);
    EXPECT_EQ(girl, SceneBermain03::kRequests);
    EXPECT_EQ(boy, SceneBermain03::kRequests);
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneResult");
    EXPECT_EQ(GlobalVar::resultsGame, 3);
    EXPECT_EQ(GlobalVar::resultsType, row.resultsType);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    h().advance(1);
    shot("game03_end_" + std::to_string(row.rightForBoy) + ".png");
}

// All right wins; 16 right serves to the brother are 80 percent and win, 15 are 75 percent and
// lose, whatever the sister got.
INSTANTIATE_TEST_SUITE_P(Results, Game03Ending,
                         ::testing::Values(Ending{20, true, 1}, Ending{16, false, 1}, Ending{15, true, 2}),
                         [](const auto& test) {
                             // Parameterized test names must be unique and made of letters and
                             // digits, hence names such as Boy16GirlWrong.
                             return "Boy" + std::to_string(test.param.rightForBoy) +
                                    (test.param.girlRight ? "GirlRight" : "GirlWrong");
                         });

TEST_F(Game03, BackKeyLeavesForTheMapAtAnyTime) {
    h().advance(0.3);
    // Makes sure the key is pressed while touches are still refused, which shows that the back key
    // does not wait for the opening.
    ASSERT_TRUE(game()->frozen);
    h().key(eng::KEY_BACK);
    const auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    // Leaving by the back key shows an interstitial, while playing to the result shows none.
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
}

}  // namespace

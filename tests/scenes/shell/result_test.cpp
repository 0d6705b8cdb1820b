// The result screen after a won and a lost game, reached the way a game reaches it: the game sets
// the hand-over and its closing opens the screen.

#include "ShellFixture.h"
#include "app/CustomVar.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "scenes/shell/SceneResult.h"

namespace {

// A game's last moments: it hands over its number and outcome and closes into the result screen.
class FinishedGame : public eng::Layer {
public:
    static int game, outcome;
    static eng::Ref<eng::Scene> scene() {
        auto s = eng::Scene::create();
        auto l = std::make_shared<FinishedGame>();
        l->setTag(1);
        s->addChild(l);
        return s;
    }
    bool init() override { return true; }
    void close() {
        GlobalVar::resultsGame = game;
        GlobalVar::resultsType = outcome;
        eng::Director::instance().replaceScene(SceneResult::scene(), 0.5f);
    }
};
int FinishedGame::game = 1, FinishedGame::outcome = 1;

class ResultScreen : public ShellTest {
protected:
    // The game closes; the result screen's opening has run when this returns (its fade included).
    void finish(int game, int outcome) {
        FinishedGame::game = game;
        FinishedGame::outcome = outcome;
        h->advance(1);  // a replacement asked for before (and its fade) is over
        h->run(FinishedGame::scene());
        h->stepFrames(1);
        ASSERT_NE(layer<FinishedGame>(), nullptr);
        layer<FinishedGame>()->close();
        h->advance(0.55);
        ASSERT_NE(result(), nullptr);
        h->advance(1.5);
    }
    SceneResult* result() const { return layer<SceneResult>(); }
    // The first host request after the button (the next screen makes its own afterwards).
    std::string firstHostCall() const {
        auto calls = hostCalls();
        return calls.empty() ? "" : calls.front();
    }
    std::string counter() const { return static_cast<eng::Label*>(node("stars"))->getString(); }
    int record(const char* key) const { return eng::Records::instance().getIntegerForKey(key, 0); }
    // The map button's and the next / again buttons' places.
    static constexpr eng::Vec2 kMap{440, 200}, kOnward{595, 200};
    bool nextShown() const { return shown("SceneResult/ButtonNext1.png"); }
    bool againShown() const { return shown("SceneResult/ButtonRePlay1.png"); }
};

TEST_F(ResultScreen, AFirstWinRecordsAStarAndFliesItIntoTheCounter) {
    finish(1, 1);
    EXPECT_EQ(record("userXp"), 1);
    EXPECT_EQ(record("state1"), 2);
    EXPECT_EQ(record("state2"), 0);  // 1 star is below game 2's 3
    EXPECT_TRUE(againShown());
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(counter(), "00") << "the old total until the star arrives";
    EXPECT_TRUE(result()->frozen);

    // The praise picture and its voice go together.
    const char* praise[] = {"Pintar", "LuarBiasa", "Hebat", "Bagus", "Istimewa"};
    const int k = result()->praise;
    ASSERT_TRUE(k >= 1 && k <= 5);
    EXPECT_TRUE(shown(std::string("SceneResult/") + praise[k - 1] + ".png"));
    h->advance(1.5);  // praise voice, then the star's flight
    EXPECT_TRUE(played("sfx/voices_id/true" + std::to_string(k) + ".ogg"));
    EXPECT_TRUE(played("sfx/applause.ogg"));
    EXPECT_TRUE(played("sfx/cring2.ogg"));
    h->advance(1.0);
    EXPECT_EQ(counter(), "01");
    EXPECT_FALSE(result()->frozen);
    EXPECT_EQ(record("userXp"), 1) << "recorded once";
}

TEST_F(ResultScreen, AWinThatReachesTheNextThresholdOpensItAndOffersNext) {
    eng::Records::instance().setIntegerForKey("userXp", 2);
    finish(1, 1);
    EXPECT_EQ(record("state2"), 1);
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(againShown());
}

TEST_F(ResultScreen, AWinNeverLowersTheNextGamesState) {
    eng::Records::instance().setIntegerForKey("userXp", 10);
    eng::Records::instance().setIntegerForKey("state4", 2);
    finish(3, 1);
    EXPECT_EQ(record("state3"), 2);
    EXPECT_EQ(record("state4"), 2);
}

TEST_F(ResultScreen, ALossRecordsNothingAndShowsTheTotalThroughout) {
    finish(5, 2);
    EXPECT_EQ(record("userXp"), 0);
    EXPECT_EQ(record("state5"), 0);
    EXPECT_EQ(counter(), "00");
    EXPECT_TRUE(againShown());
    EXPECT_FALSE(result()->frozen) << "a lost game waits for a button at once";
    EXPECT_TRUE(played("sfx/lose.ogg"));
    EXPECT_FALSE(played("sfx/applause.ogg"));
    h->advance(4);
    EXPECT_EQ(counter(), "00");
}

// The last game has no next game: a win there must not look past the thresholds.
TEST_F(ResultScreen, AWinOnTheLastGameOffersItAgain) {
    constexpr int last = CustomVar::kGameCount;
    eng::Records::instance().setIntegerForKey("userXp", 999);
    finish(last, 1);
    EXPECT_EQ(record(("state" + std::to_string(last)).c_str()), 2);
    EXPECT_TRUE(againShown());
    EXPECT_FALSE(nextShown());
}

// The back key goes on to the next game or the same one again, never to the map.
TEST_F(ResultScreen, BackGoesOnNeverToTheMap) {
    struct Case {
        int stars, outcome, target;
    };
    for (const Case c : {Case{2, 1, 2}, Case{0, 1, 1}, Case{0, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "stars " << c.stars << " outcome " << c.outcome);
        eng::Records::instance().setIntegerForKey("userXp", c.stars);
        eng::Records::instance().setIntegerForKey("state1", 1);
        eng::Records::instance().setIntegerForKey("state2", 0);
        finish(1, c.outcome);
        h->advance(3);
        h->clearTrace();
        h->key(eng::KEY_BACK);
        EXPECT_EQ(result()->nextScene, c.target);
        EXPECT_EQ(firstHostCall(), "showInterstitialAds");
    }
}

TEST_F(ResultScreen, EveryWayOutShowsAnInterstitialFirst) {
    finish(2, 2);
    h->clearTrace();
    h->tap(kMap.x, kMap.y);
    EXPECT_EQ(firstHostCall(), "showInterstitialAds");
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMap@0.5"});

    finish(2, 2);
    h->clearTrace();
    h->tap(kOnward.x, kOnward.y);
    EXPECT_EQ(result()->nextScene, 2);
    EXPECT_EQ(firstHostCall(), "showInterstitialAds");
}

TEST_F(ResultScreen, ButtonsDoNothingWhileTheStarFlies) {
    finish(1, 1);
    h->clearTrace();
    h->tap(kMap.x, kMap.y);
    h->key(eng::KEY_BACK);
    EXPECT_TRUE(scenes().empty());
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_FALSE(played("sfx/touch.ogg"));
}

}  // namespace

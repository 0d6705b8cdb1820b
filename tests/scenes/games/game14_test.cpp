// Game 14 through the harness: each child starts and stops its own instrument, the loops restart
// together, the prompt is cut by the first music, and leaving always marks the game done in the
// records (opening the next game when it is still locked).

#include <filesystem>
#include <map>
#include <set>

#include "SceneFixture.h"
#include "app/CustomVar.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain14.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
// A point inside each child's touch area, musicians 1 to 5.
const eng::Vec2 kTouch[5] = {{309 + kOffset, 198},
                             {494 + kOffset, 345},
                             {652 + kOffset, 178},
                             {109 + kOffset, 321},
                             {890 + kOffset, 315}};

class Game14 : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBermain14::scene); }

    SceneBermain14* game() const { return layer<SceneBermain14>(); }
    void touch(int m) { h().tap(kTouch[m].x, kTouch[m].y); }

    // The looping effects still running, by path, from the trace of starts and stops.
    std::multiset<std::string> loops() const {
        std::map<unsigned, std::string> live;
        for (const auto& text : h().trace()) {
            TraceLine l;
            l.doc.Parse(text.c_str());
            if (l.doc.HasParseError() || !l.doc.HasMember("ev")) continue;
            const std::string ev = l.str("ev");
            if (ev == "effect" && l.doc["loop"].GetBool()) live[l.doc["id"].GetUint()] = l.str("path");
            if (ev == "effect_stop") live.erase(l.doc["id"].GetUint());
            if (ev == "effects_stop_all") live.clear();
        }
        std::multiset<std::string> out;
        for (const auto& [id, path] : live) out.insert(path);
        return out;
    }
    static std::string sound(int m) { return "sfx/alat" + std::to_string(m + 1) + ".ogg"; }
};

TEST_F(Game14, EachTouchAreaStartsItsOwnMusicianOnly) {
    h().advance(1.2);
    shot("game14-still");
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        h().clearTrace();
        touch(m);
        for (int other = 0; other < 5; ++other) EXPECT_EQ(game()->isPlaying(other), other == m);
        ASSERT_EQ(effects().size(), 1u);
        EXPECT_EQ(effects().front(), sound(m));
        EXPECT_FALSE(lines("effect").front().doc["loop"].GetBool()) << "one beat first";
        for (eng::Sprite* part : game()->movingParts(m)) EXPECT_TRUE(part->isRunningAnyAction());
        touch(m);
        EXPECT_FALSE(game()->isPlaying(m));
    }
    // Just beside the narrow area of musician 3 nobody plays.
    h().tap(kTouch[2].x + 45, kTouch[2].y);
    for (int m = 0; m < 5; ++m) EXPECT_FALSE(game()->isPlaying(m));
}

TEST_F(Game14, LoopsStartTwoSecondsAfterEachStartAndRestartTogether) {
    h().advance(1.2);
    touch(3);
    h().advance(1.0);
    EXPECT_TRUE(loops().empty()) << "the single beat plays first";
    h().advance(1.1);
    EXPECT_EQ(loops(), (std::multiset<std::string>{sound(3)}));
    touch(4);
    h().advance(1.0);
    shot("game14-playing");
    h().clearTrace();
    h().advance(1.1);
    // Both loops started again in the same frame, so they stay in step.
    auto started = lines("effect");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_DOUBLE_EQ(started[0].t, started[1].t);
    EXPECT_EQ(loops(), (std::multiset<std::string>{sound(3), sound(4)}));
}

TEST_F(Game14, StoppingOneSilencesExactlyThatOneAndPutsItsPartsBack) {
    h().advance(1.2);
    for (int m : {0, 1, 2}) touch(m);
    h().advance(2.3);
    ASSERT_EQ(loops().size(), 3u);
    const eng::Vec2 home{489 + kOffset, 344};
    h().advance(0.3);  // musician 2's head is on its way down
    ASSERT_NE(game()->head(1)->getPosition(), home);
    for (int m : {1, 0}) {
        SCOPED_TRACE(m);
        ASSERT_TRUE(game()->isPlaying(m));
        touch(m);
        EXPECT_EQ(loops().count(sound(m)), 0u);
        for (eng::Sprite* part : game()->movingParts(m)) {
            EXPECT_FALSE(part->isRunningAnyAction());
            EXPECT_FLOAT_EQ(part->getRotation(), 0);
        }
    }
    EXPECT_EQ(game()->head(1)->getPosition(), home) << "the nodding head is back in place";
    EXPECT_EQ(loops(), (std::multiset<std::string>{sound(2)}));
    EXPECT_TRUE(game()->isPlaying(2));
}

TEST_F(Game14, StartedAndStoppedWithinTwoSecondsStaysSilent) {
    h().advance(1.2);
    touch(2);
    h().advance(1.0);
    touch(2);
    h().advance(2.0);
    EXPECT_TRUE(loops().empty());
    EXPECT_FALSE(game()->isPlaying(2));
    EXPECT_FALSE(game()->started) << "all silent again";
}

TEST_F(Game14, TheFirstMusicCutsTheSecondPrompt) {
    struct Case {
        const char* what;
        bool touchEarly;
        int prompts;
    };
    const Case cases[] = {{"left alone", false, 1}, {"a child touched at 1.5 s", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        launch(&SceneBermain14::scene);
        h().advance(1.5);
        if (c.touchEarly) touch(0);
        h().advance(2.0);
        int prompts = 0;
        for (const auto& path : effects())
            if (path.find("game14tag2") != std::string::npos) ++prompts;
        EXPECT_EQ(prompts, c.prompts);
    }
}

TEST_F(Game14, TouchesDuringTheOpeningStartNothing) {
    h().advance(0.5);
    touch(4);
    EXPECT_FALSE(game()->isPlaying(4));
}

// Leaving by the back key, whenever it happens, marks the game done and opens game 15 when it is
// still locked, with no star; every loop ends; the map follows after an interstitial.
TEST_F(Game14, LeavingAlwaysMarksTheGameDone) {
    struct Case {
        const char* what;
        double playFor;  // seconds before back; 0: during the opening
        int game15Before, game15After;
    };
    const Case cases[] = {
        {"at once, next locked", 0, 0, 1},
        {"after playing, next locked", 4, 0, 1},
        {"next already open", 4, 1, 1},
        {"next already cleared", 0.5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        launch(&SceneBermain14::scene);
        GlobalVar::resultsGame = 14;
        CustomVar::setNextState(c.game15Before);
        GlobalVar::resultsGame = 0;
        const int stars = CustomVar::getUserXp();
        ASSERT_EQ(CustomVar::getState(14), 0);
        if (c.playFor > 0) {
            h().advance(1.2);
            touch(0);
            touch(4);
            h().advance(c.playFor);
        } else {
            h().advance(0.3);
        }
        h().key(eng::KEY_BACK);
        EXPECT_EQ(CustomVar::getState(14), 2);
        EXPECT_EQ(CustomVar::getState(15), c.game15After);
        EXPECT_EQ(CustomVar::getUserXp(), stars);
        EXPECT_EQ(GlobalVar::resultsGame, 14);
        EXPECT_TRUE(loops().empty());
        auto asked = lines("scene");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked.back().str("name"), "SceneMap");
        EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.15);
        EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
        EXPECT_EQ(effects().back(), "sfx/touch.ogg");
    }
}

}  // namespace

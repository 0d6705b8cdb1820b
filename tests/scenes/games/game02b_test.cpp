// Game 2's brushing screen through the harness: strokes of the bristles on the spots, the looping
// brushing sound, the brush's way home, the end of a visit (back to the toothpaste screen after the
// first child, the result screen after the second) and the back key.

#include <algorithm>

#include "SceneFixture.h"
#include "app/CustomVar.h"
#include "eng/input/EventDispatcher.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/SceneBermain02B.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
const eng::Vec2 kBrushHome{150 + kOffset, 157};
constexpr int kStrokesPerSpot = 51;  // 255 / 5

class Game02B : public SceneFixture {
protected:
    void open(int child, int visits) {
        launch([child, visits] {
            CustomVar::indexGosokGigi = child;
            CustomVar::jumlahGosokGigi = visits;
            return SceneBermain02B::scene();
        });
    }
    // Opened for the sister on the first visit, past the opening.
    void openPlaying() {
        open(0, 0);
        h().advance(1.1);
    }

    SceneBermain02B* game() const { return layer<SceneBermain02B>(); }
    eng::Sprite* sprite(const std::string& name) const { return dynamic_cast<eng::Sprite*>(h().find(name)); }
    eng::Sprite* spot(int n) const { return sprite("spot" + std::to_string(n)); }
    eng::Vec2 spotAt(int n) const { return spot(n)->getPosition(); }
    // Ids of the brushing sounds started, and of the effects stopped one by one.
    std::vector<int> ids(const char* ev, const char* path = nullptr) const {
        std::vector<int> out;
        for (const auto& l : lines(ev))
            if ((!path || l.str("path") == path) && l.doc.HasMember("id"))
                out.push_back(l.doc["id"].GetInt());
        return out;
    }
    // Takes the brush where it rests.
    void takeBrush() {
        const eng::Vec2 at = sprite("brush")->getPosition();
        h().down(at.x, at.y);
    }
    // Strokes with the bristles (above and right of the finger) over a point, `n` moves.
    void scrub(eng::Vec2 at, int n) {
        for (int k = 0; k < n; ++k) h().move(at.x - 40 + k % 2, at.y - 40);
    }
    // Every spot, in order, until the teeth are clean; the finger stays down.
    void brushAll() {
        takeBrush();
        for (int n = 0; n < SceneBermain02B::kSpots; ++n) scrub(spotAt(n), kStrokesPerSpot);
    }
};

TEST_F(Game02B, AStrokeFadesOnlyTheLowestNumberedDirtySpotUnderTheBristles) {
    openPlaying();
    // Bristles over spots 3, 8, 12 and 23 at once: spot 3 goes first, then spot 8.
    const eng::Vec2 finger{240 + kOffset, 290};
    takeBrush();
    for (int k = 0; k < kStrokesPerSpot; ++k) h().move(finger.x + k % 2, finger.y);
    EXPECT_EQ(spot(3)->getOpacity(), 0);
    EXPECT_EQ(spot(3)->getTag(), 0);
    EXPECT_EQ(game()->clean, 1);
    for (int n : {8, 12, 23}) EXPECT_EQ(spot(n)->getOpacity(), 255) << n;
    h().move(finger.x, finger.y);
    EXPECT_EQ(spot(8)->getOpacity(), 250);
    EXPECT_EQ(game()->current, 8);
    // Holding the brush still cleans nothing.
    h().advance(2);
    EXPECT_EQ(spot(8)->getOpacity(), 250);
    h().up(finger.x, finger.y);
}

TEST_F(Game02B, OnlyTheBristlesCleanTheQuarterAboveAndRightOfTheFinger) {
    openPlaying();
    // Spot 17, at the right end, with the finger put beside it: only the first place has the
    // bristles on it, the others touch no spot at all.
    const struct {
        eng::Vec2 finger;  // from the spot's centre
        bool cleans;
    } rows[] = {{{-40, -40}, true}, {{40, 40}, false}, {{-40, 40}, false}, {{40, -40}, false}};
    auto dirt = [this] {
        int sum = 0;
        for (int n = 0; n < SceneBermain02B::kSpots; ++n) sum += spot(n)->getOpacity();
        return sum;
    };
    const eng::Vec2 s = spotAt(17);
    takeBrush();
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.finger.x << "," << r.finger.y);
        const int before = dirt();
        h().move(s.x + r.finger.x, s.y + r.finger.y);
        EXPECT_EQ(dirt(), r.cleans ? before - 5 : before);
        if (r.cleans) {
            EXPECT_EQ(game()->current, 17);
        }
    }
    h().up(s.x, s.y);
}

TEST_F(Game02B, TheBrushingSoundLoopsWhileTheBrushMovesAndStopsWhenItIsLetGo) {
    openPlaying();
    takeBrush();
    EXPECT_EQ(count("sfx/touch.ogg"), 1);
    EXPECT_TRUE(ids("effect", "sfx/sikat.ogg").empty()) << "taking it up is silent";
    scrub(spotAt(0), 10);
    const auto started = ids("effect", "sfx/sikat.ogg");
    ASSERT_EQ(started.size(), 1u) << "one sound for the whole stroke";
    EXPECT_TRUE(lines("effect").back().doc["loop"].GetBool());
    h().up(0, 0);
    EXPECT_EQ(ids("effect_stop"), started);
    takeBrush();
    scrub(spotAt(0), 2);
    EXPECT_EQ(ids("effect", "sfx/sikat.ogg").size(), 2u) << "the next stroke starts it again";
    h().up(0, 0);
}

TEST_F(Game02B, ATouchTakenAwayByTheSystemStopsTheBrushingSound) {
    openPlaying();
    takeBrush();
    scrub(spotAt(0), 4);
    eng::EventDispatcher::instance().cancelAllTouches();
    EXPECT_EQ(ids("effect_stop"), ids("effect", "sfx/sikat.ogg"));
    EXPECT_FALSE(game()->drag.dragging);
}

TEST_F(Game02B, ABrushLetGoBeforeItTouchedASpotSlidesHomeAfterwardsItStays) {
    openPlaying();
    takeBrush();
    h().move(900, 650);  // over the wall, above the teeth
    h().up(900, 650);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_TRUE(game()->frozen);
    h().advance(0.55);
    EXPECT_FALSE(game()->frozen);
    EXPECT_NEAR(sprite("brush")->getPositionX(), kBrushHome.x, 0.01);
    EXPECT_NEAR(sprite("brush")->getPositionY(), kBrushHome.y, 0.01);

    takeBrush();
    scrub(spotAt(4), 3);
    h().move(900, 650);
    h().up(900, 650);
    h().advance(0.6);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1) << "once it has brushed it stays where it is let go";
    EXPECT_NEAR(sprite("brush")->getPositionX(), 900, 0.01);
    // Picked up there again, and let go again without a spot: it still stays.
    h().down(900, 650);
    h().up(900, 650);
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 1);
    EXPECT_FALSE(game()->frozen);
}

// One row per visit: the child brushing, and where the screen goes when the teeth are clean.
struct Visit {
    const char* name;
    int child, visitsBefore;
    const char* brush;
    const char* voice;
    const char* next;
};
void PrintTo(const Visit& v, std::ostream* os) {
    *os << v.name;
}
const Visit kVisits[] = {
    {"SisterFirst", 0, 0, "SceneBermain02B/SikatGosokCewek.png", "sfx/voices_id/kakak_cewek_ya.ogg",
     "SceneBermain02A"},
    {"BrotherSecond", 1, 1, "SceneBermain02B/SikatGosokCowok.png", "sfx/voices_id/adik_cowok_ya.ogg",
     "SceneResult"},
};

class Game02BVisit : public Game02B, public ::testing::WithParamInterface<Visit> {};

TEST_P(Game02BVisit, CleanTeethSmileAndTheGameMovesOn) {
    const Visit& v = GetParam();
    open(v.child, v.visitsBefore);
    h().advance(0.1);
    EXPECT_EQ(count("sfx/voices_id/game2btag.ogg"), 1);
    EXPECT_EQ(CustomVar::jumlahGosokGigi, v.visitsBefore + 1);
    EXPECT_EQ(sprite("brush")->frameName(), v.brush);
    h().advance(1.0);

    brushAll();
    const double done = now();
    EXPECT_EQ(game()->clean, SceneBermain02B::kSpots);
    for (int n = 0; n < SceneBermain02B::kSpots; ++n) EXPECT_EQ(spot(n)->getOpacity(), 0) << n;
    EXPECT_TRUE(game()->frozen);
    EXPECT_FALSE(game()->drag.dragging);
    EXPECT_EQ(count("sfx/star.ogg"), 1);
    EXPECT_EQ(ids("effect_stop"), ids("effect", "sfx/sikat.ogg")) << "the brushing sound stops";
    EXPECT_NE(h().find("sparkle"), nullptr);
    h().up(0, 0);  // the finger lets go after the last stroke: nothing more happens
    EXPECT_EQ(count("sfx/bendabalik.ogg"), 0);

    h().advance(0.55);
    EXPECT_NEAR(sprite("brush")->getPositionX(), kBrushHome.x, 0.01);
    EXPECT_EQ(sprite("brush")->getOpacity(), 0);
    EXPECT_EQ(sprite("panel")->frameName(), "SceneBermain02B/PanelGigiBuka.png");
    h().advance(0.5);
    EXPECT_EQ(sprite("panel")->frameName(), "SceneBermain02B/PanelGigiSenyum.png");
    EXPECT_EQ(count(v.voice), 1);
    EXPECT_FALSE(game()->frozen);
    // The faded brush cannot be taken up again (no touch sound, no brushing).
    h().tap(kBrushHome.x, kBrushHome.y);
    EXPECT_EQ(count("sfx/touch.ogg"), 1);
    EXPECT_TRUE(scenes().size() == 1);
    h().advance(1.0);

    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), v.next);
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_NEAR(asked.back().t - done, 2.0, 0.05);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 0);
    if (std::string(v.next) == "SceneResult") {
        EXPECT_EQ(GlobalVar::resultsGame, 2);
        EXPECT_EQ(GlobalVar::resultsType, 1);
        EXPECT_EQ(CustomVar::indexGosokGigi, -1);
        EXPECT_EQ(CustomVar::jumlahGosokGigi, 0);
    } else {
        EXPECT_EQ(CustomVar::indexGosokGigi, v.child) << "the toothpaste screen hides this child";
        EXPECT_EQ(CustomVar::jumlahGosokGigi, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Visits, Game02BVisit, ::testing::ValuesIn(kVisits),
                         [](const auto& p) { return std::string(p.param.name); });

// A visit count that the toothpaste screen cannot leave (the brushing screen opened once more
// without it) still ends the game instead of leaving the clean teeth on screen for ever.
TEST_F(Game02B, AVisitPastTheSecondStillEndsOnTheResultScreen) {
    open(1, 2);
    h().advance(1.1);
    brushAll();
    h().up(0, 0);
    h().advance(2.1);
    EXPECT_EQ(scenes().back(), "SceneResult");
    EXPECT_EQ(CustomVar::jumlahGosokGigi, 0);
}

TEST_F(Game02B, NoBrushingDuringTheOpening) {
    open(0, 0);
    h().advance(0.3);
    ASSERT_TRUE(game()->frozen);
    takeBrush();
    scrub(spotAt(8), 5);
    h().up(0, 0);
    EXPECT_EQ(spot(8)->getOpacity(), 255);
    EXPECT_EQ(count("sfx/touch.ogg"), 0);
    EXPECT_NEAR(sprite("brush")->getPositionX(), kBrushHome.x, 0.01);
}

TEST_F(Game02B, BackLeavesForTheMapWithAnInterstitialEvenDuringTheOpening) {
    open(0, 0);
    h().advance(0.3);
    h().key(eng::KEY_BACK);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMap");
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
}

TEST_F(Game02B, BackWhileTheTeethSmileGoesToTheMapInstead) {
    open(1, 1);
    h().advance(1.1);
    brushAll();
    h().up(0, 0);
    h().advance(1.2);
    h().key(eng::KEY_BACK);
    h().advance(2);
    const auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneMap") << "the pending result screen is cancelled";
}

}  // namespace

// The game map through the harness: what a store shows, the scroll limits, the tap window, the
// popup's delayed start, the slide-in and the locked games.

#include "ShellFixture.h"
#include "eng/input/EventListener.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"
#include "scenes/SceneTable.h"
#include "scenes/shell/SceneMap.h"

namespace {

// Opens the map on a store that each test prepares, then checks named nodes, the trace and the
// screen's own fields. Entering the map reads the records and can also write newly opened games,
// so a test sets its records before openMap(). A start shows first in nextScene, which stays 0
// while no game is chosen; the closing, with its sounds and scene request, is then read from the
// trace.
class MapScreen : public ShellTest {
protected:
    // Waits 1.6 s by default, because input 1.0 s after opening is still refused. With false the
    // test gets the map in mid-slide and has to advance the time itself. The trace is cleared
    // last, which drops the request for the map itself.
    void openMap(bool waitForOpening = true) {
        h->run(SceneMap::scene());
        if (waitForOpening) h->advance(1.6);
        h->clearTrace();
    }
    // A missing button is already reported by node(); the text returned instead avoids a null
    // pointer and lets the test run on.
    std::string frame(int n) const {
        auto* button = static_cast<eng::Sprite*>(node("game" + std::to_string(n)));
        return button ? button->frameName() : "(the map is gone)";
    }
    // Still finds the map during the fade that follows a start, so nextScene can be read then.
    SceneMap* map() const { return layer<SceneMap>(); }
    // Positions after many small moves carry float rounding.
    void expectAt(const std::string& name, eng::Vec2 p) const {
        EXPECT_NEAR(node(name)->getPositionX(), p.x, 0.01) << name;
        EXPECT_NEAR(node(name)->getPositionY(), p.y, 0.01) << name;
    }
    // Game 1's button on the unscrolled map.
    static constexpr eng::Vec2 kGame1{158, 95};
};

TEST_F(MapScreen, FreshStoreOpensGameOneAndMarksGameTwo) {
    openMap();
    // The store was empty, so this 1 was written by entering the map. In these records 0 is
    // locked, 1 is open and 2 is cleared.
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("state1", 0), 1);
    EXPECT_EQ(frame(1), "SceneMap/ButtonBermain1Open1.png");
    EXPECT_TRUE(node("popup1")->isVisible());
    for (int n = 2; n <= 16; ++n) {
        EXPECT_EQ(frame(n), "SceneMap/ButtonBermainClose" + std::to_string(n) + ".png");
        EXPECT_FALSE(node("popup" + std::to_string(n))->isVisible()) << n;
        EXPECT_EQ(node("badge" + std::to_string(n))->isVisibleInWorld(), n == 2) << n;
    }
    EXPECT_EQ(static_cast<eng::Label*>(node("threshold2"))->getString(), "3");
    EXPECT_EQ(static_cast<eng::Label*>(node("stars"))->getString(), "00");
}

// Stars and earlier records decide every button's look as the map is entered.
TEST_F(MapScreen, ProgressShowsClearedOpenAndNextLockedGames) {
    auto& r = eng::Records::instance();
    r.setIntegerForKey("userXp", 9);
    r.setIntegerForKey("state1", 2);
    r.setIntegerForKey("state2", 2);
    r.setIntegerForKey("state3", 1);
    openMap();
    // 9 stars open games 4 (7) and 5 (9) on entry; game 6 needs 12.
    EXPECT_EQ(r.getIntegerForKey("state4", 0), 1);
    EXPECT_EQ(r.getIntegerForKey("state5", 0), 1);
    EXPECT_EQ(r.getIntegerForKey("state6", 0), 0);
    EXPECT_EQ(frame(1), "SceneMap/ButtonBermain1Clear1.png");
    EXPECT_TRUE(node("clearStar2")->isVisible());
    EXPECT_FALSE(node("clearStar3")->isVisible());
    EXPECT_EQ(frame(5), "SceneMap/ButtonBermain5Open1.png");
    EXPECT_EQ(frame(6), "SceneMap/ButtonBermainClose6.png");
    // Only the first game still locked carries the badge: game 2 on a fresh store, game 6 here.
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(node("badge" + std::to_string(n))->isVisibleInWorld(), n == 6) << n;
    EXPECT_EQ(static_cast<eng::Label*>(node("threshold6"))->getString(), "12");
    EXPECT_EQ(static_cast<eng::Label*>(node("stars"))->getString(), "09");
}

// The path keeps to the middle of a wider window; the star panel keeps to its right edge and the
// back button to its left.
TEST_F(MapScreen, LayoutFollowsTheWindowWidth) {
    for (int width : {1024, 1366}) {
        SCOPED_TRACE(width);
        open(width, 768);
        // Half the extra width: 0 at 1024 and (1366 - 1024) / 2 = 171 at 1366, which puts game 1
        // at x = 158 + 171 = 329.
        const float offset = GlobalVar::relativeSize.width;
        EXPECT_EQ(offset, (width - 1024) / 2.0f);
        openMap();
        expectAt("game1", kGame1 + eng::Vec2{offset, 0});
        expectAt("popup7", {212 + offset, 1020 - 50});
        // Twice the offset keeps the distance to the right edge: 1024 - 907 = 117, and at 1366 the
        // panel is at 907 + 342 = 1249, again 117 from the edge.
        expectAt("starPanel", {907 + 2 * offset, 700});
        expectAt("back", {60, 710});
        h->tap(kGame1.x + offset, kGame1.y - 30);
        EXPECT_EQ(map()->nextScene, 1);
    }
}

TEST_F(MapScreen, ScrollingStopsAtBothEndsAndTheFixedPartsStay) {
    openMap();
    const eng::Vec2 panel = node("starPanel")->getPosition(), back = node("back")->getPosition();

    h->drag(500, 300, 500, 700, 0.3);  // finger up: the map is at its bottom end already
    EXPECT_EQ(map()->scrollOffset, 0);
    EXPECT_EQ(node("game1")->getPosition(), kGame1);

    h->drag(500, 700, 500, 100, 0.3);
    EXPECT_EQ(map()->scrollOffset, -600);
    // With the first drag these add up to -2400, so the offset has to be held at kTopOffset rather
    // than follow the finger.
    for (int i = 0; i < 3; ++i) h->drag(500, 700, 500, 100, 0.3);
    EXPECT_EQ(map()->scrollOffset, SceneMap::kTopOffset);
    expectAt("game1", kGame1 + eng::Vec2{0, SceneMap::kTopOffset});
    expectAt("popup16", {431, 2010 - 70 + SceneMap::kTopOffset});

    // The way back begins at once: the distance dragged beyond the limit is not saved up, or these
    // 150 units would be swallowed by it.
    h->drag(500, 100, 500, 250, 0.3);
    EXPECT_NEAR(map()->scrollOffset, SceneMap::kTopOffset + 150, 0.01);
    EXPECT_EQ(node("starPanel")->getPosition(), panel);
    EXPECT_EQ(node("back")->getPosition(), back);
    EXPECT_TRUE(effects().empty());
}

// Down on game 1, up d away without stopping in between: only under 10 units on both axes is a tap.
TEST_F(MapScreen, OnlyATouchThatStaysWithinTenUnitsStartsAGame) {
    struct Case {
        eng::Vec2 d;
        bool starts;
    };
    // Each axis is judged by itself: (9.5, -9.5) is about 13.4 units away in a straight line and
    // still starts, while exactly 10 on one axis does not.
    const Case cases[] = {{{0, 0}, true},    {{9.5f, -9.5f}, true}, {{10, 0}, false},
                          {{0, -10}, false}, {{-10, 0}, false},     {{3, 25}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y);
        // Opened anew for each case, since a case that starts a game closes the map.
        openMap();
        h->down(kGame1.x, kGame1.y);
        h->stepFrames(1);
        // No move is sent before the release, so the release point alone has to rule out the tap.
        h->up(kGame1.x + c.d.x, kGame1.y + c.d.y);
        h->stepFrames(1);
        EXPECT_EQ(map()->nextScene, c.starts ? 1 : 0);
        EXPECT_EQ(played("sfx/touch.ogg"), c.starts);
        if (!c.starts) {
            EXPECT_EQ(frame(1), "SceneMap/ButtonBermain1Open1.png");  // not left pressed
        }
    }
}

TEST_F(MapScreen, AButtonLooksPressedOnlyWhileTheFingerIsOnIt) {
    openMap();
    h->down(kGame1.x, kGame1.y);
    h->stepFrames(1);
    EXPECT_EQ(frame(1), "SceneMap/ButtonBermain1Open2.png");
    // 300 units to the side is off the button, so the normal picture must return before the finger
    // is lifted.
    h->move(kGame1.x + 300, kGame1.y);
    h->stepFrames(1);
    EXPECT_EQ(frame(1), "SceneMap/ButtonBermain1Open1.png");
    h->up(kGame1.x + 300, kGame1.y);
    h->stepFrames(1);
}

TEST_F(MapScreen, ALockedGameNeitherPressesNorStartsNorSounds) {
    openMap();
    // A point on game 2, which a fresh store leaves locked.
    h->down(382, 198);
    h->stepFrames(1);
    EXPECT_EQ(frame(2), "SceneMap/ButtonBermainClose2.png");
    h->up(382, 198);
    h->stepFrames(10);
    EXPECT_EQ(map()->nextScene, 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(scenes().empty());
}

// The popup bounces and the map closes 0.3 s later; the button closes it at once.
TEST_F(MapScreen, APopupStartsItsGameAfterItsBounceTheButtonAtOnce) {
    openMap();
    const eng::Vec2 popup = node("popup1")->getPosition();
    h->tap(popup.x, popup.y);
    // The choice is made at the tap, although the closing waits for the bounce.
    EXPECT_EQ(map()->nextScene, 1);
    EXPECT_TRUE(played("sfx/touch.ogg"));
    EXPECT_GT(node("popup1")->getNumberOfRunningActions(), 0u);
    // 0.2 s is inside the 0.3 s delay and 0.2 + 0.15 = 0.35 s is past it; the stop of all effects
    // marks the closing.
    h->advance(0.2);
    EXPECT_TRUE(h->trace("effects_stop_all").empty()) << "closed before the bounce";
    h->advance(0.15);
    EXPECT_EQ(h->trace("effects_stop_all").size(), 1u);
    // The request is compared only if the scene table has this game; the closing above is checked
    // either way.
    if (scenes::exists("SceneBermain01")) {
        EXPECT_EQ(scenes(), std::vector<std::string>{"SceneBermain01@0.5"});
    }

    openMap();
    h->tap(kGame1.x, kGame1.y - 30);  // the lower part of the button, clear of the popup
    EXPECT_EQ(map()->nextScene, 1);
    // One copy of the trace serves both searches, because iterators can be compared only within
    // the same vector. Its lines are in order of time, so the smaller iterator is the earlier
    // event.
    const auto lines = h->trace();
    const auto stop = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("effects_stop_all") != l.npos; });
    const auto touch = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("sfx/touch.ogg") != l.npos; });
    ASSERT_NE(stop, lines.end());
    EXPECT_LT(stop, touch) << "the touch sound is played after the closing so that it is heard";
}

TEST_F(MapScreen, ATouchDuringTheSlideInFinishesItButStartsNothing) {
    openMap(false);
    h->advance(0.5);
    EXPECT_LT(node("game1")->getPositionY(), kGame1.y - 100);  // still sliding up
    h->down(kGame1.x, kGame1.y);
    h->stepFrames(1);
    // Exact equality, as the touch has to put the nodes at their resting places in one step, not
    // speed up the slide.
    EXPECT_EQ(node("game1")->getPosition(), kGame1);
    EXPECT_EQ(node("popup1")->getPosition(), (eng::Vec2{155, 242 - 50}));
    EXPECT_EQ(node("clearStar16")->getPosition(), (eng::Vec2{494, 2086 - 70}));
    EXPECT_FALSE(map()->introRunning);
    // Releasing on game 1 would be a tap on an open map; here it belongs to the touch that ended
    // the slide-in.
    h->up(kGame1.x, kGame1.y);
    h->advance(0.5);  // 1.0 s after opening: still frozen
    h->tap(kGame1.x, kGame1.y);
    EXPECT_EQ(map()->nextScene, 0);
    EXPECT_TRUE(effects().empty());
    // 0.5 + 0.5 + 0.6 = 1.6 s after opening, the same wait as in openMap(), so the next tap
    // counts.
    h->advance(0.6);
    EXPECT_EQ(node("game1")->getPosition(), kGame1) << "the slide-in does not carry on afterwards";
    h->tap(kGame1.x, kGame1.y);
    EXPECT_EQ(map()->nextScene, 1);
}

TEST_F(MapScreen, BackReturnsToTheMenuButNotDuringTheOpening) {
    openMap(false);
    h->advance(1.0);
    h->key(eng::KEY_BACK);
    EXPECT_TRUE(scenes().empty());
    // 1.0 + 0.6 = 1.6 s, when the opening is over and the same key must work.
    h->advance(0.6);
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMenu@0.5"});
    EXPECT_FALSE(h->trace("music").empty());
}

}  // namespace

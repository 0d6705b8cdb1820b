/*
 * Pushes hand-made SDL events into SDL's own queue, lets PlatformEvents poll them, and checks what
 * reaches the engine. Touches and keys pass through the EventDispatcher to listeners on the
 * fixture's scene, which write them to log as text; window and quit events show up as calls on
 * LifeCycle or as the Director ending. Nothing is delivered until poll is called, so each test
 * pushes first, polls, then compares. The Director, the dispatcher and SDL's queue are shared by
 * the process, so the fixture flushes the queue and resets the Director around each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <tuple>
#include <vector>

#include "PlatformEvents.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"

using namespace eng;

namespace {

// Records the calls that change state, in order, and answers the two permission questions from its
// flags, which a test may change between polls.
struct LifeCycle : Application {
    std::vector<std::string> calls;
    bool allowQuit = true, allowFullscreen = true;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    bool applicationShouldQuit() override { return allowQuit; }
    bool applicationMayToggleFullscreen() override { return allowFullscreen; }
    void applicationDidToggleFullscreen(bool full) override {
        calls.push_back(full ? "fullscreen" : "windowed");
    }
};

// A real SDL window (the dummy video driver makes one without a display) whose events are fed
// through SDL's queue.
class PlatformEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test's body, but TearDown still runs.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // SDL queues events of its own when it makes a window. Left in place, they would be polled
        // along with the test's.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto& d = Director::instance();
        d.reset();
        // A high-density screen: twice as many pixels as window points.
        d.setFrameSize({1280, 960});
        // Frame and design are both 4:3, so one scale serves both axes: 1280 / 1024 = 960 / 768 =
        // 1.25 pixels to a unit, with nothing cut off.
        d.setDesignResolutionSize(1024, 768, ResolutionPolicy::FixedHeight);
        scene = Scene::create();
        d.runWithScene(scene);
        auto touches = TouchListener::create();
        // Returning true claims the touch, without which its moves and its end would not be
        // logged.
        touches->onTouchBegan = [this](Touch* t, Event*) {
            log.push_back("began " + at(t->getLocation()));
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { log.push_back("moved " + at(t->getLocation())); };
        touches->onTouchEnded = [this](Touch* t, Event*) { log.push_back("ended " + at(t->getLocation())); };
        touches->onTouchCancelled = [this](Touch*, Event*) { log.push_back("cancelled"); };
        EventDispatcher::instance().addListener(touches, scene.get());
        auto keys = KeyboardListener::create();
        keys->onKeyPressed = [this](int k) { log.push_back("press " + std::to_string(k)); };
        keys->onKeyReleased = [this](int k) { log.push_back("release " + std::to_string(k)); };
        EventDispatcher::instance().addListener(keys, scene.get());
    }
    void TearDown() override {
        Director::instance().reset();
        // Null when SetUp failed before making the window. The order is the reverse of SetUp:
        // engine, window, then SDL's video.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Cuts off the fraction instead of rounding, so the tests use points that convert to whole
    // design units.
    static std::string at(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

    // Motion and button events keep their coordinates in different members of SDL's union, hence
    // the two branches. The held-button state of a motion event stays 0, so a drag must be
    // recognised from the press that came before it.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    void keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }

    SDL_Window* window = nullptr;
    Ref<Scene> scene;
    // PlatformEvents gets a pointer to this. As a fixture member it outlives the events object
    // local to each test.
    LifeCycle app;
    std::vector<std::string> log;
};

TEST_F(PlatformEventsTest, TheLeftMouseButtonIsOneTouchInDesignUnits) {
    PlatformEvents events(window, &app);
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 0, 480);
    // By the scale of 2 pixels to a point and 1.25 pixels to a unit: x is 320 * 2 / 1.25 = 512,
    // and y, counted from the bottom, is (480 - 240) * 2 / 1.25 = 384.
    mouse(SDL_MOUSEMOTION, 320, 240);
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // other buttons are ignored
    mouse(SDL_MOUSEBUTTONUP, 640, 0);
    events.poll();
    // 640 x 480 points = 1280 x 960 pixels = 1024 x 768 design units, y turned up.
    EXPECT_EQ(log, (std::vector<std::string>{"began 0,0", "moved 512,384", "ended 1024,768"}));
}

// Fingers of a touchscreen, and the mouse SDL makes of the first (left out: the finger counts).
struct FingerCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Event type, SDL's finger number, then x and y as fractions of the window from 0 to 1, with y
    // running down.
    std::vector<std::tuple<Uint32, SDL_FingerID, float, float>> events;
    std::vector<std::string> expected;  // what, where, touch id
};

class FingerTest : public PlatformEventsTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerTest, EachFingerIsATouchOfItsOwn) {
    // A second listener on the same scene, so each event adds two entries to log: the fixture's
    // first, then the id. It has no cancel handler, so a cancelled touch would add one entry and
    // put the later pairs out of step.
    auto ids = TouchListener::create();
    ids->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back(std::to_string(t->getId()));
        return true;
    };
    ids->onTouchMoved = [this](Touch* t, Event*) { log.push_back(std::to_string(t->getId())); };
    ids->onTouchEnded = [this](Touch* t, Event*) { log.push_back(std::to_string(t->getId())); };
    EventDispatcher::instance().addListener(ids, scene.get());
    PlatformEvents events(window, &app);
    for (auto [type, finger, x, y] : GetParam().events) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            e.button.button = SDL_BUTTON_LEFT;
            // This mark tells a mouse event that SDL made from a finger from one of a real mouse.
            // Mouse positions are in window points, so 0.5, 0.5 becomes 320, 240.
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.x = static_cast<int>(x * 640);
            e.button.y = static_cast<int>(y * 480);
        } else {
            e.tfinger.fingerId = finger;
            e.tfinger.x = x;
            e.tfinger.y = y;
        }
        SDL_PushEvent(&e);
    }
    events.poll();
    // Each event logs what and where (the fixture's listener), then its touch id.
    std::vector<std::string> seen;
    // Comparing i + 1 with the size keeps an empty log from wrapping below zero; an odd entry at
    // the end is left out.
    for (size_t i = 0; i + 1 < log.size(); i += 2) seen.push_back(log[i] + " " + log[i + 1]);
    EXPECT_EQ(seen, GetParam().expected);
}

// Touch ids are the lowest free number, not SDL's. In the last case finger 1 gets 0 and finger 2
// gets 1; lifting finger 1 frees 0, which finger 4 then takes. Finger 5 never went down, so its
// move and lift log nothing.
INSTANTIATE_TEST_SUITE_P(
    PlatformEvents, FingerTest,
    ::testing::Values(FingerCase{"TwoHandsDragAtOnce",
                                 {{SDL_FINGERDOWN, 7, 0, 1},
                                  {SDL_FINGERDOWN, 9, 1, 0},
                                  {SDL_FINGERMOTION, 9, 0.5f, 0.5f},
                                  {SDL_FINGERMOTION, 7, 0.25f, 0.5f},
                                  {SDL_FINGERUP, 7, 0.25f, 0.5f},
                                  {SDL_FINGERUP, 9, 0.5f, 0.5f}},
                                 {"began 0,0 0", "began 1024,768 1", "moved 512,384 1", "moved 256,384 0",
                                  "ended 256,384 0", "ended 512,384 1"}},
                      FingerCase{"TheMouseMadeOfAFingerIsLeftOut",
                                 {{SDL_FINGERDOWN, 3, 0.5f, 0.5f},
                                  {SDL_MOUSEBUTTONDOWN, 0, 0.5f, 0.5f},
                                  {SDL_MOUSEBUTTONUP, 0, 0.5f, 0.5f},
                                  {SDL_FINGERUP, 3, 0.5f, 0.5f}},
                                 {"began 512,384 0", "ended 512,384 0"}},
                      FingerCase{"ALiftedFingersNumberIsTakenAgainAndUnknownFingersAreIgnored",
                                 {{SDL_FINGERDOWN, 1, 0, 1},
                                  {SDL_FINGERDOWN, 2, 0, 1},
                                  {SDL_FINGERUP, 1, 0, 1},
                                  {SDL_FINGERMOTION, 5, 0, 1},
                                  {SDL_FINGERUP, 5, 0, 1},
                                  {SDL_FINGERDOWN, 4, 1, 1}},
                                 {"began 0,0 0", "began 0,0 1", "ended 0,0 0", "began 1024,0 0"}}),
    [](const ::testing::TestParamInfo<FingerCase>& c) { return std::string(c.param.name); });

TEST_F(PlatformEventsTest, KeysMapToEngineCodes) {
    PlatformEvents events(window, &app);
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat is not a new press
    keyEvent(SDL_KEYUP, SDLK_ESCAPE);
    keyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
    keyEvent(SDL_KEYDOWN, SDLK_a);
    events.poll();
    // Escape and the Android back key share code 6, and the repeated Escape adds no entry. The
    // letter has no code of its own here, so it arrives as SDL's key code added to KEY_OTHER_BASE.
    EXPECT_EQ(log, (std::vector<std::string>{"press 6", "release 6", "press 6",
                                             "press " + std::to_string(KEY_OTHER_BASE + SDLK_a)}));
}

TEST_F(PlatformEventsTest, MinimiseRestoreAndQuit) {
    PlatformEvents events(window, &app);
    windowEvent(SDL_WINDOWEVENT_RESTORED);  // not in the background: nothing
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    events.poll();
    // Four events give two calls, because only a real change of state counts: the first restore
    // and the second minimise change nothing.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    events.poll();
    EXPECT_TRUE(Director::instance().isEnding());
}

// Losing the focus pauses like minimising; the game comes back only when it is both restored and
// focused, and a minimise that also takes the focus pauses it once.
TEST_F(PlatformEventsTest, FocusLostPausesOnceUntilShownAndFocusedAgain) {
    PlatformEvents events(window, &app);
    // The calls are never cleared, so each step lists all of them so far. A step whose list equals
    // the one before it is an event that must cause no call.
    const std::vector<std::pair<Uint8, std::vector<std::string>>> steps = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {"background"}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {"background", "foreground"}},
        {SDL_WINDOWEVENT_MINIMIZED, {"background", "foreground", "background"}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {"background", "foreground", "background"}},
        {SDL_WINDOWEVENT_RESTORED, {"background", "foreground", "background"}},  // still unfocused
        {SDL_WINDOWEVENT_FOCUS_GAINED, {"background", "foreground", "background", "foreground"}},
    };
    for (const auto& [event, calls] : steps) {
        windowEvent(event);
        // Polled after each event, so that a wrong call is pinned to the step that caused it.
        events.poll();
        EXPECT_EQ(app.calls, calls) << int(event);
    }
}

TEST_F(PlatformEventsTest, TheApplicationMayRefuseTheCloseButtonAndTheFullScreenKey) {
    PlatformEvents events(window, &app);
    // Set after PlatformEvents was made, and changed again below, so the permission has to be
    // asked when the event arrives and not once at the start.
    app.allowQuit = false;
    app.allowFullscreen = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    keyEvent(SDL_KEYDOWN, SDLK_F11);
    keyEvent(SDL_KEYUP, SDLK_F11);
    events.poll();
    EXPECT_FALSE(Director::instance().isEnding());
    EXPECT_TRUE(app.calls.empty());
    EXPECT_TRUE(log.empty());  // F11 is the window's key, never the game's
    // SDL's desktop full-screen value includes the plain full-screen bit, so a zero here rules out
    // both kinds.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

    app.allowFullscreen = true;
    keyEvent(SDL_KEYDOWN, SDLK_F11);
    events.poll();
    // The dummy driver may refuse to switch; when it does switch, the application hears the state.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        EXPECT_EQ(app.calls, std::vector<std::string>{"fullscreen"});
    else
        EXPECT_TRUE(app.calls.empty());
}

}  // namespace

// The scene frame's frozen rules, through a small screen built the way every game screen is.

#include "AppFixture.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/core/Trace.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"
#include "support/OggWriter.h"

namespace {

class FrameProbe : public eng::Layer {
public:
    static constexpr SceneTraits kRow{"FrameProbe", BannerAtInit::None, false, 0.5f};
    static eng::Ref<eng::Scene> scene() { return frame::makeScene<FrameProbe>(); }

    bool init() override {
        if (!Layer::init()) return false;
        frame::initLayer(this);
        // A screen that starts its voice while it is built, as every game does.
        if (voiceAtInit) voice = OrvikAudio::playEffect("sfx/touch", false);
        frozen = false;
        nextScene = 0;
        playOpening();
        return true;
    }
    void playOpening() {
        frozen = true;
        frame::afterDelay(this, 1.0f, [this] { afterOpening(); });
    }
    void afterOpening() { frozen = false; }
    void playClosing() {
        frozen = true;
        afterClosing();
    }
    void afterClosing() { frame::leave(this, nextScene == 1 ? &FrameProbe::scene : nullptr); }

    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        if (frozen) return false;
        ++began;
        return true;
    }
    void onTouchMoved(eng::Touch*, eng::Event*) override { ++moved; }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }
    void onKeyPressed(int code) override {
        if (code == eng::KEY_BACK) ButtonBackCallback();
    }
    void onKeyReleased(int) override {}

    void ButtonBackCallback() {
        if (frozen) return;
        nextScene = 1;
        playClosing();
        OrvikAudio::playEffect("sfx/touch", false);
    }

    bool frozen = false;
    int nextScene = 0;
    int began = 0, moved = 0, ended = 0;
    unsigned voice = OrvikAudio::kNoHandle;
    static inline bool voiceAtInit = false;
};

class Frame : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        addAsset("sfx/touch.ogg");
        auto& d = eng::Director::instance();
        d.reset();
        d.setFrameSize({1024, 768});
        d.setDesignResolutionSize(1366, 768, eng::ResolutionPolicy::FixedHeight);
        d.runWithScene(FrameProbe::scene());
        step();
        trace.clear();
    }
    void TearDown() override {
        eng::Director::instance().reset();
        if (eng::Clock::isSimulated()) eng::Clock::useSimulatedTime(false);
        AppFixture::TearDown();
    }
    void step(float seconds = 1.0f / 60) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            eng::Clock::advance(1.0f / 60);  // only when a test asked for simulated time
            eng::Director::instance().step(1.0f / 60);
        }
    }
    FrameProbe* probe() {
        return static_cast<FrameProbe*>(eng::Director::instance().getRunningScene()->getChildByTag(1));
    }
    eng::EventDispatcher& input() { return eng::EventDispatcher::instance(); }
    eng::TraceRecorder trace;
};

}  // namespace

TEST_F(Frame, InputDuringTheOpeningDoesNothingAndPlaysNoSound) {
    input().touchBegan(0, {100, 100});
    input().touchEnded(0, {100, 100});
    input().keyPressed(eng::KEY_BACK);
    input().keyReleased(eng::KEY_BACK);
    step();
    EXPECT_EQ(probe()->began, 0);
    EXPECT_TRUE(trace.events("effect").empty());
    EXPECT_TRUE(trace.events("scene").empty());
}

TEST_F(Frame, TouchStartedWhileFrozenGetsNoMoveOrEnd) {
    input().touchBegan(0, {100, 100});
    step(1.2f);  // the opening ends while the finger is down
    ASSERT_FALSE(probe()->frozen);
    input().touchMoved(0, {120, 100});
    input().touchEnded(0, {120, 100});
    EXPECT_EQ(probe()->moved, 0);
    EXPECT_EQ(probe()->ended, 0);
    input().touchBegan(1, {100, 100});
    input().touchMoved(1, {110, 100});
    input().touchEnded(1, {110, 100});
    EXPECT_EQ(probe()->began, 1);
    EXPECT_EQ(probe()->moved, 1);
    EXPECT_EQ(probe()->ended, 1);
}

TEST_F(Frame, BackKeyClosesOnceOnPressOnly) {
    step(1.2f);
    FrameProbe* first = probe();
    input().keyReleased(eng::KEY_BACK);  // release never does anything
    step();
    EXPECT_TRUE(trace.events("scene").empty());
    input().keyPressed(eng::KEY_BACK);
    EXPECT_TRUE(first->frozen);
    first->ButtonBackCallback();  // a second press after closing started
    auto scenes = trace.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_NE(scenes[0].find(R"("name":"FrameProbe")"), std::string::npos) << scenes[0];
    EXPECT_NE(scenes[0].find(R"("fade":0.5)"), std::string::npos) << scenes[0];
    // The touch sound is played after the effects were stopped, so it is heard.
    auto effects = trace.events("effect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].find("sfx/touch.ogg"), std::string::npos);
    EXPECT_FALSE(first->isRunningAnyAction());
}

// Leaving stops the old screen's sounds before the next screen is built, so the voice the next
// screen starts as it opens is not cut in the same instant. A real one-second voice on the frames'
// own clock, decoded before it is asked about: whether it plays does not hang on the machine's speed.
TEST_F(Frame, TheNextScreensOpeningVoiceOutlivesTheLeaving) {
    ASSERT_TRUE(support::writeToneOgg((root / "assets/sfx/touch.ogg").string(), 1.0));
    eng::Clock::useSimulatedTime(true);
    step(1.2f);
    FrameProbe::voiceAtInit = true;
    input().keyPressed(eng::KEY_BACK);
    FrameProbe::voiceAtInit = false;
    eng::AudioEngine::instance().waitForWorker();
    step(1.0f / 30);
    FrameProbe* next = probe();
    ASSERT_NE(next->voice, OrvikAudio::kNoHandle);
    EXPECT_TRUE(eng::AudioEngine::instance().isEffectPlaying(next->voice));
    EXPECT_EQ(trace.events("effects_stop_all").size(), 1u);
    step(1.0f);  // and it ends by itself, at its own length
    EXPECT_FALSE(eng::AudioEngine::instance().isEffectPlaying(next->voice));
}

TEST_F(Frame, ScreenIsLoggedWhenItsLayerIsBuilt) {
    FrameProbe::scene();
    bool logged = false;
    for (const auto& l : trace.events("host"))
        logged |= l.find(R"("method":"logScreen")") != std::string::npos &&
                  l.find(R"("args":["FrameProbe"])") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(ScreenGeometry, PolicyAndOffsetByScreenShape) {
    struct Case {
        const char* shape;
        float w, h;
        eng::ResolutionPolicy policy;
        float offset;
    };
    const Case cases[] = {
        {"4:3", 1024, 768, eng::ResolutionPolicy::FixedHeight, 0},
        {"16:10", 1280, 800, eng::ResolutionPolicy::FixedHeight, 102.4f},
        {"16:9", 1920, 1080, eng::ResolutionPolicy::FixedHeight, 170.67f},
        {"2:1", 1536, 768, eng::ResolutionPolicy::ShowAll, 171},
        {"2:1 large", 2880, 1440, eng::ResolutionPolicy::ShowAll, 171},
        {"5:4", 1280, 1024, eng::ResolutionPolicy::FixedHeight, -32},
        {"exactly 1366 wide", 1366, 768, eng::ResolutionPolicy::FixedHeight, 171},
    };
    auto& d = eng::Director::instance();
    for (const auto& c : cases) {
        d.reset();
        d.setFrameSize({c.w, c.h});
        screen::choosePolicy();
        screen::recordGeometry();
        EXPECT_EQ(d.getResolutionPolicy(), c.policy) << c.shape;
        EXPECT_FLOAT_EQ(GlobalVar::winSize.height, 768) << c.shape;
        EXPECT_NEAR(GlobalVar::relativeSize.width, c.offset, 0.01) << c.shape;
        EXPECT_FLOAT_EQ(GlobalVar::relativeSize.height, 0) << c.shape;
    }
    d.reset();
}

// After the window changes shape, the screen on show keeps the shape it was built for (what it
// adds later, a burst or a caption, is placed for it); the next screen is laid out for the new one.
TEST(ScreenShape, FollowsTheWindowWhenTheNextScreenIsBuilt) {
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize({1366, 768});
    screen::choosePolicy();
    auto first = FrameProbe::scene();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(GlobalVar::winSize.width, 1366);
    d.setFrameSize({1024, 768});  // a resize: what the application hears of it
    screen::choosePolicy();
    EXPECT_FLOAT_EQ(GlobalVar::winSize.width, 1366);
    EXPECT_FLOAT_EQ(GlobalVar::relativeSize.width, 171);
    auto next = FrameProbe::scene();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(GlobalVar::winSize.width, 1024);
    EXPECT_FLOAT_EQ(GlobalVar::relativeSize.width, 0);
    d.reset();
}

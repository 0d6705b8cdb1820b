/*
 * Drives the Director singleton in fixed steps and checks when a requested scene change takes
 * effect, how long the outgoing scene lives, and what a fade, a pause and an end do to the loop. A
 * request is made first and only acted on by later steps, so the tests ask and then count frames.
 * Probe supplies a scene with observable ticks and touches, and weak pointers show when its last
 * owner lets go. The Director is shared by the whole process, so the fixture resets it on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include "eng/core/Trace.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/ActionManager.h"

using namespace eng;

namespace {

// Fade lengths below are counted in these steps: 0.5 s is 30 frames, 0.2 s is 12 and 0.1 s is 6.
constexpr float kFrame = 1.f / 60;

class SceneMenuTest : public Layer {};  // a screen class that does not name itself

// A scene whose layer has a child ticking a counter every frame and a touch listener.
struct Probe {
    // These three are owning references. A test that expects the scene to be destroyed must reset
    // them all first.
    Ref<Scene> scene = Scene::create();
    Ref<Layer> layer = std::make_shared<SceneMenuTest>();
    Ref<Node> child = Node::create();
    int ticks = 0;
    int touches = 0;
    Probe() {
        scene->addChild(layer);
        layer->addChild(child);
        // This callback and the touch callback below hold a raw pointer to the Probe, so it must
        // stay at its address while the scene can still run, even after its references are reset.
        child->schedule([this](float) { ++ticks; }, "tick");
        auto l = TouchListener::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        EventDispatcher::instance().addListener(l, layer.get());
    }
};

class ReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        Director::instance().setFrameSize({1024, 768});
        Director::instance().setDesignResolutionSize(1024, 768, ResolutionPolicy::FixedHeight);
    }
    void TearDown() override { Director::instance().reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().step(kFrame);
    }
    Director& d = Director::instance();
};

TEST_F(ReplacementTest, FadeKeepsTheOldSceneRunningUntilItsEnd) {
    // Created before the first scene runs, so that event 0 is the one from runWithScene.
    TraceRecorder trace;
    auto oldProbe = std::make_unique<Probe>();
    std::weak_ptr<Scene> oldScene = oldProbe->scene;
    Node* oldChild = oldProbe->child.get();
    d.runWithScene(oldProbe->scene);
    // From here the Probe keeps nothing alive and the weak pointer follows the Director's
    // ownership alone. The raw oldChild may be used only until the old scene expires.
    oldProbe->scene.reset();
    oldProbe->layer.reset();
    oldProbe->child.reset();

    auto next = Scene::create();
    next->setScreenName("Next");
    d.replaceScene(next, 0.5f);
    // Both events are there before any step, so the trace is written when the change is asked for,
    // not when it is applied.
    ASSERT_EQ(trace.events("scene").size(), 2u);
    EXPECT_NE(trace.events("scene")[1].find("\"name\":\"Next\""), std::string::npos);
    EXPECT_NE(trace.events("scene")[1].find("\"fade\":0.5"), std::string::npos);
    EXPECT_NE(trace.events("scene")[0].find("\"name\":\"SceneMenuTest\""), std::string::npos);
    // Not applied until the step.
    EXPECT_EQ(d.getRunningScene(), oldScene.lock().get());

    frames(1);  // applied in this frame, at fade time 0
    EXPECT_EQ(d.getRunningScene(), next.get());
    EXPECT_TRUE(d.isInTransition());
    // Read after the applying frame, so that the 14 frames that follow can be compared exactly.
    int ticksAtStart = oldProbe->ticks;
    frames(14);  // still in the fade-out half
    EXPECT_FALSE(oldScene.expired());
    EXPECT_EQ(d.getOutgoingScene(), oldScene.lock().get());
    EXPECT_EQ(oldProbe->ticks, ticksAtStart + 14);
    EXPECT_EQ(oldChild->getParent()->getParent(), oldScene.lock().get());

    // Input is off while fading.
    EventDispatcher::instance().touchBegan(0, {10, 10});
    EventDispatcher::instance().touchEnded(0, {10, 10});
    EXPECT_EQ(oldProbe->touches, 0);

    frames(15);  // 29 frames after the replacement: one short of 0.5 s
    EXPECT_FALSE(oldScene.expired());
    // The 30th frame brings the fade time to 30 / 60 = 0.5 s, and the old scene is released within
    // that same step.
    frames(1);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getOutgoingScene(), nullptr);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
}

// The request comes from a listener attached inside the scene being replaced. Freeing that scene
// at once would pull it away under the running callback, so it must survive until the next step.
TEST_F(ReplacementTest, ImmediateReplacementWaitsForTheEndOfTheListener) {
    Probe first;
    d.runWithScene(first.scene);
    std::weak_ptr<Scene> firstScene = first.scene;
    auto second = Scene::create();
    bool stillRunningInListener = false;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        d.replaceScene(second);
        stillRunningInListener = d.getRunningScene() == firstScene.lock().get();
        return true;
    };
    EventDispatcher::instance().addListener(l, first.child.get());
    first.scene.reset();
    first.layer.reset();
    first.child.reset();

    EventDispatcher::instance().touchBegan(0, {1, 1});
    EXPECT_TRUE(stillRunningInListener);
    EXPECT_FALSE(firstScene.expired());
    frames(1);
    EXPECT_TRUE(firstScene.expired());
    EXPECT_EQ(d.getRunningScene(), second.get());
}

TEST_F(ReplacementTest, AskDuringAFadeIsAppliedWhenTheFadeEnds) {
    d.runWithScene(Scene::create());
    auto second = Scene::create();
    auto third = Scene::create();
    d.replaceScene(second, 0.2f);
    frames(2);
    // Asked for one frame into the 12-frame fade. After the next step the fade time is 2 / 60 s
    // and second is still running; 12 more steps pass the end, and third takes over without a fade
    // of its own.
    d.replaceScene(third);
    frames(1);
    EXPECT_EQ(d.getRunningScene(), second.get());
    frames(12);  // the fade (12 frames) is over
    EXPECT_EQ(d.getRunningScene(), third.get());
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(ReplacementTest, PauseStopsActionsAndTheFade) {
    Probe p;
    d.runWithScene(p.scene);
    d.replaceScene(Scene::create(), 0.1f);
    frames(1);
    d.pause();
    // The outgoing scene would go on ticking during a fade, so an unchanged count over 20 frames
    // is due to the pause. The same 20 frames would have outlasted the 6-frame fade.
    int ticks = p.ticks;
    frames(20);
    EXPECT_EQ(p.ticks, ticks);
    EXPECT_TRUE(d.isInTransition());
    d.resume();
    frames(20);
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(ReplacementTest, EndTracesExitAndStopsTheLoop) {
    TraceRecorder trace;
    d.runWithScene(Scene::create());
    EXPECT_TRUE(d.step(kFrame));
    d.end();
    // A repeated end must not add a second exit event.
    d.end();
    EXPECT_FALSE(d.step(kFrame));
    EXPECT_EQ(trace.events("exit").size(), 1u);
}

}  // namespace

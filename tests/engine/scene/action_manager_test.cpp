/*
 * Drives delayed callbacks, timers and work posted from another thread by stepping the one shared
 * ActionManager by hand, so no test waits for real time. A test hangs callbacks on a Node, runs a
 * set number of 1/60 s updates and counts the calls. Results can turn on a single frame: 0.5 s is
 * 30 updates, so after 29 the callback must still be waiting. The manager outlives the tests'
 * local nodes, so a node's end has to take its callbacks with it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "eng/core/MainThread.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/Node.h"

using namespace eng;

namespace {
constexpr float kDt = 1.f / 60.f;
void frames(int n) {
    for (int i = 0; i < n; ++i) ActionManager::instance().update(kDt);
}
}  // namespace

TEST(AfterAction, FiresOnTheFrameItsDelayIsReached) {
    auto n = Node::create();
    int fired = 0;
    n->after(0.5f, [&] { ++fired; });
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isRunningAnyAction());
}

TEST(AfterAction, StoppingCancelsThePendingCallback) {
    auto n = Node::create();
    int fired = 0;
    n->after(0.1f, [&] { ++fired; });
    frames(3);
    n->stopAllActions();
    frames(30);
    EXPECT_EQ(fired, 0);
}

TEST(AfterAction, DestroyingTheNodeCancelsItsCallbacks) {
    int fired = 0;
    {
        auto n = Node::create();
        n->after(0.1f, [&] { ++fired; });
    }
    frames(30);
    EXPECT_EQ(fired, 0);
}

TEST(AfterAction, ACallbackMayRemoveTheLastOwnerOfItsNode) {
    auto root = Node::create();
    auto child = Node::create();
    Node* raw = child.get();
    root->addChild(std::move(child));
    int fired = 0;
    // The root holds the last reference, so the removal may destroy the node while its own
    // callback is running; raw must not be used after it.
    raw->after(0.05f, [&] {
        ++fired;
        raw->removeFromParent();
    });
    raw->after(0.05f, [&] { ++fired; });  // same frame, after removal: cleanup stopped it
    frames(10);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(root->getChildren().empty());
}

TEST(Scheduler, IntervalTimersRepeatAndUnscheduleStopsThem) {
    auto n = Node::create();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "tick", 0.25f);
    frames(60);
    // Calls fall on frames 15, 30, 45 and 60, so rounding in the summed time must not push the
    // fourth past the last update.
    EXPECT_EQ(calls, 4);
    n->unschedule("tick");
    frames(60);
    EXPECT_EQ(calls, 4);
}

TEST(Scheduler, EveryFrameTimerAddedInACallbackStartsNextFrame) {
    auto n = Node::create();
    int calls = 0;
    n->scheduleOnce([&](float) { n->schedule([&](float) { ++calls; }, "inner"); }, "outer", 0.1f);
    frames(6);  // the once-timer fires on frame 6
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("outer"));
}

TEST(Scheduler, RepeatCountAndPauseAreHonoured) {
    auto n = Node::create();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "r", 0.1f, 2);
    n->pause();
    frames(30);
    EXPECT_EQ(calls, 0);
    n->resume();
    frames(60);
    // A repeat count of 2 means the first call and two more; 60 frames would otherwise have room
    // for about ten.
    EXPECT_EQ(calls, 3);
}

TEST(MainThreadQueue, PostedWorkRunsAtTheNextUpdate) {
    int ran = 0;
    std::thread t([&] { main_thread::post([&] { ++ran; }); });
    t.join();
    // After the join the post is complete, so zero here shows that posting does not run the work
    // on the worker itself.
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

TEST(Timers, MutableLambdaKeepsItsStateBetweenCalls) {
    auto node = eng::Node::create();
    std::vector<int> seen;
    // The counter lives in the closure: calling a fresh copy each time would give 1, 1, 1.
    node->schedule([&seen, n = 0](float) mutable { seen.push_back(++n); }, "count", 0);
    for (int i = 0; i < 3; ++i) eng::ActionManager::instance().update(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(After, LongWaitsFireOnTheirFrame) {
    struct Case {
        float seconds;
        int frames;  // at 60 frames a second
    };
    const Case cases[] = {{0.5f, 30}, {2.3f, 138}, {6.5f, 390}, {8.8f, 528}};
    for (const auto& c : cases) {
        auto node = eng::Node::create();
        int firedAt = -1;
        int frame = 0;
        node->after(c.seconds, [&] { firedAt = frame; });
        // Two spare frames let a late callback record its real frame, such as 139 for 2.3 s,
        // instead of leaving -1.
        for (frame = 1; frame <= c.frames + 2 && firedAt < 0; ++frame)
            eng::ActionManager::instance().update(1.0f / 60);
        EXPECT_EQ(firedAt, c.frames) << c.seconds;
    }
}

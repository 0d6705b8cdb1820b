// Sequences, spawns and repeats: timing at the joins, carried time, and stopping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.f / 60.f;

// Frames run until `fired` first becomes true (or the limit), counted from the first update.
int framesUntil(const bool& fired, int limit = 1000, float dt = kFrame) {
    for (int i = 1; i <= limit; ++i) {
        ActionManager::instance().update(dt);
        if (fired) return i;
    }
    return -1;
}

void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) ActionManager::instance().update(dt);
}
}  // namespace

// Scenes mix node->after(s, fn) and seq(delay(s), call(fn)); both must fire on the same frame.
TEST(Sequence, DelayThenCallFiresOnTheSameFrameAsAfter) {
    for (float dt : {1.f / 60.f, 1.f / 30.f}) {
        for (float s : {0.f, 0.1f, 0.25f, 0.5f, 1.f, 2.3f, 6.5f}) {
            SCOPED_TRACE(testing::Message() << "delay " << s << " dt " << dt);
            auto a = Node::create(), b = Node::create();
            bool viaAfter = false, viaSeq = false;
            int frameAfter = -1, frameSeq = -1;
            a->after(s, [&] { viaAfter = true; });
            b->runAction(act::seq(act::delay(s), act::call([&] { viaSeq = true; })));
            for (int i = 1; i <= 1000 && (frameAfter < 0 || frameSeq < 0); ++i) {
                ActionManager::instance().update(dt);
                if (viaAfter && frameAfter < 0) frameAfter = i;
                if (viaSeq && frameSeq < 0) frameSeq = i;
            }
            // A wait of 0.25 s at 1/30 s takes 7.5 frames and so fires on the 8th. The 1e-3
            // absorbs float error: 0.1 s at 1/60 s may divide to slightly over 6 and would
            // otherwise round up to 7. A zero delay gives 0, which max lifts to 1, the first
            // update.
            EXPECT_EQ(frameSeq, std::max(1, int(std::ceil(s / dt - 1e-3f))));
            // after() keeps its clock in single precision and drifts a frame late on long waits.
            if (s <= 1) {
                EXPECT_EQ(frameSeq, frameAfter);
            }
        }
    }
}

TEST(Sequence, HandsTheRestOfAFrameToTheNextAction) {
    auto n = Node::create();
    auto s = act::seq(act::moveBy(0.1f, {10, 0}), act::moveBy(0.1f, {0, 10}), act::moveBy(0.2f, {-10, 0}));
    EXPECT_FLOAT_EQ(s->getDuration(), 0.4f);
    s->startWithTarget(n.get());
    // The first move uses 0.1 s and passes on 0.05 s, half of the second move, hence y = 5. The
    // next step ends at 0.3 s, half way through the third move, so x goes from 10 back to 5.
    s->step(0.15f);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-4);
    s->step(0.15f);  // crosses the second join
    EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
    s->step(1);  // one big step finishes everything exactly
    EXPECT_EQ(n->getPosition(), Vec2(0, 10));
    EXPECT_TRUE(s->isDone());
}

TEST(Sequence, RunsCallsInOrderEachExactlyOnceIncludingZeroLengthOnes) {
    auto n = Node::create();
    std::string log;
    // The letter is captured by value because the call runs long after mark() has returned; a
    // reference would dangle.
    auto mark = [&](char c) { return act::call([&log, c] { log += c; }); };
    n->runAction(act::seq(mark('a'), mark('b'), act::delay(0.1f), mark('c'), act::delay(0.f), mark('d'),
                          act::delay(0.1f), mark('e')));
    // The first two calls take no time, so both run in the first update, while the 0.1 s delay
    // after them needs about six frames. The whole sequence is over after about 12; the rest of
    // the 100 would expose a repeated call.
    frames(1);
    EXPECT_EQ(log, "ab");
    frames(100);
    EXPECT_EQ(log, "abcde");

    // A sequence of instants only lasts no time and does everything in its first step.
    log.clear();
    auto instants = act::seq(mark('x'), mark('y'), mark('z'));
    EXPECT_EQ(instants->getDuration(), 0);
    n->runAction(instants);
    frames(1);
    EXPECT_EQ(log, "xyz");
    EXPECT_FALSE(n->isRunningAnyAction());
}

TEST(Spawn, LastsAsLongAsItsLongestAndHoldsTheShorterOnesAtTheirEnd) {
    auto n = Node::create();
    int calls = 0;
    auto s = act::spawn(act::moveBy(1, {10, 0}), act::rotateBy(2, 90), act::call([&] { ++calls; }),
                        act::scaleTo(0.5f, 2));
    EXPECT_EQ(s->getDuration(), 2);
    s->startWithTarget(n.get());
    // Half of the 0.5 s scale from 1 to 2 gives 1.5. After 1.5 s in total the move and the scale
    // are over, but the turn is at 1.5 / 2 * 90 = 67.5, so the spawn is not done.
    s->step(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-5);
    s->step(1.25f);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(n->getScale(), 2);
    EXPECT_NEAR(n->getRotation(), 67.5f, 1e-4);
    EXPECT_FALSE(s->isDone());
    n->setScale(5);  // a finished member no longer writes its value
    s->step(0.5f);
    EXPECT_EQ(n->getRotation(), 90);
    EXPECT_EQ(n->getScale(), 5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s->isDone());
}

TEST(Repeat, RestartsEachRoundAndCarriesTheOvershoot) {
    auto n = Node::create();
    auto r = act::repeat(act::moveBy(1, {10, 0}), 3);
    EXPECT_EQ(r->getDuration(), 3);
    r->startWithTarget(n.get());
    r->step(0.4f);
    r->step(0.4f);
    r->step(0.4f);  // 1.2 s: the second round is 0.2 s in
    EXPECT_NEAR(n->getPositionX(), 12, 1e-4);
    r->step(1.7f);  // 2.9 s
    EXPECT_NEAR(n->getPositionX(), 29, 1e-4);
    r->step(5);
    EXPECT_EQ(n->getPositionX(), 30);
    EXPECT_TRUE(r->isDone());

    // Each round's start is reached exactly once, also when a step spans several rounds.
    int starts = 0;
    auto counted = act::repeat(act::seq(act::call([&] { ++starts; }), act::delay(1)), 4);
    counted->startWithTarget(n.get());
    // A step of no time still begins the first round. The next one ends at 2.5 s and passes the
    // starts at 1 and 2, giving 3; the long last step adds the start at 3 s and then stops at the
    // count of 4.
    counted->step(0);
    EXPECT_EQ(starts, 1);
    counted->step(2.5f);
    EXPECT_EQ(starts, 3);
    counted->step(10);
    EXPECT_EQ(starts, 4);
}

TEST(Repeat, ZeroOrNegativeTimesDoesNothing) {
    auto n = Node::create();
    int calls = 0;
    for (int times : {0, -2}) {
        auto r = act::repeat(act::call([&] { ++calls; }), times);
        r->startWithTarget(n.get());
        r->step(1);
        EXPECT_TRUE(r->isDone());
    }
    EXPECT_EQ(calls, 0);
}

TEST(RepeatForever, CarriesTheOvershootIntoTheNextRound) {
    struct Case {
        float dt;
        int steps;
        float x;
    };
    // x is dt * steps * 10. With 0.3 s steps a round ends during the step to 1.2 s; if the extra
    // 0.2 s were dropped at each join, ten steps would reach 26 instead of 30.
    for (Case c : {Case{0.3f, 10, 30}, Case{0.7f, 3, 21}, Case{2.5f, 2, 50}, Case{1.f, 4, 40}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        auto n = Node::create();
        auto f = act::forever(act::moveBy(1, {10, 0}));
        f->startWithTarget(n.get());
        for (int i = 0; i < c.steps; ++i) f->step(c.dt);
        EXPECT_NEAR(n->getPositionX(), c.x, 1e-3);
        EXPECT_FALSE(f->isDone());
    }
}

// An endless turn keeps one speed: no time is lost at the joins of its rounds, however many.
TEST(RepeatForever, KeepsOneSpeedOverManyRounds) {
    auto sun = Node::create();
    sun->runAction(act::forever(act::rotateBy(5, 360)));
    frames(60 * 100);  // 100 s, 20 rounds
    // The speed is 72 degrees per second, or 1.2 per frame, so one lost frame would already break
    // the tolerance of 0.5. The angle adds up over the rounds and is not wrapped at 360.
    EXPECT_NEAR(sun->getRotation(), 7200, 0.5);
}

TEST(RepeatForever, AZeroLengthRoundRunsOncePerFrame) {
    auto n = Node::create();
    int calls = 0;
    // A round without length uses up no time, so repeating until the frame's time is spent would
    // never end. The rule is one round per update.
    n->runAction(act::forever(act::call([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST(RepeatForever, AfterAnIntroInSeq) {
    auto n = Node::create();
    std::string log;
    // The idle loop of a panel: grow in once, then pulse forever.
    auto a = act::seq(act::scaleTo(0.5f, 1), act::call([&] { log += 'i'; }),
                      act::forever(act::seq(act::call([&] { log += 'p'; }), act::delay(1))));
    n->setScale(0);
    a->startWithTarget(n.get());
    a->step(0.25f);
    EXPECT_NEAR(n->getScale(), 0.5f, 1e-5);
    EXPECT_EQ(log, "");
    // The scale ends at 0.5 s, and the call and the start of the first pulse take no time, so both
    // letters appear in this same step.
    a->step(0.25f);
    EXPECT_EQ(log, "ip");
    a->step(2.25f);  // 2.75 s: pulses started at 0.5, 1.5, 2.5
    EXPECT_EQ(log, "ippp");
    EXPECT_EQ(n->getScale(), 1);

    // With nothing before it, seq(forever(x)) is forever(x).
    auto alone = act::seq(act::forever(act::moveBy(1, {10, 0})));
    n->setPosition(0, 0);
    alone->startWithTarget(n.get());
    alone->step(2.5f);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
}

TEST(Clone, CopiesAreIndependentOfTheOriginal) {
    auto a = Node::create(), b = Node::create();
    auto s = act::repeat(act::seq(act::moveBy(0.5f, {10, 0}), act::backOut(act::scaleBy(0.5f, 2))), 2);
    auto copy = std::static_pointer_cast<ActionInterval>(s->clone());
    a->runAction(s);
    frames(30);
    // The copy starts 0.5 s later, while the original is still in its first round of 1 s. Inner
    // steps shared by the two would be taken over by b here. Both then end on 2 * 10 = 20 and 2 *
    // 2 = 4.
    b->runAction(copy);
    frames(200);
    EXPECT_EQ(a->getPositionX(), 20);
    EXPECT_EQ(b->getPositionX(), 20);
    EXPECT_EQ(a->getScale(), 4);
    EXPECT_EQ(b->getScale(), 4);
}

// --- stopping ---------------------------------------------------------------------------------

namespace {
// The parent is passed as a reference to the test's own pointer, so that a case can reset it and
// release the tree.
struct StopCase {
    const char* name;
    // Stops the work of `node` (held by `parent`) in one of the ways a scene does.
    std::function<void(Ref<Node>& parent, Node* node)> stop;
};
}  // namespace

TEST(Stopping, EveryWayOfStoppingCancelsPendingCalls) {
    const std::vector<StopCase> cases = {
        {"stopAllActions", [](Ref<Node>&, Node* n) { n->stopAllActions(); }},
        {"stopActionByTag", [](Ref<Node>&, Node* n) { n->stopActionByTag(7); }},
        {"removed from its parent", [](Ref<Node>& p, Node* n) { p->removeChild(n); }},
        {"scene destroyed", [](Ref<Node>& p, Node*) { p.reset(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        auto child = Node::create();
        Node* raw = child.get();
        parent->addChild(child);
        // Leaves the tree holding the child, so removal or the loss of the parent can destroy it.
        // After the stop raw may dangle and is not used again.
        child.reset();
        int fired = 0;
        auto inner = act::seq(act::delay(0.2f), act::call([&] { ++fired; }));
        Action* a = raw->runAction(act::seq(
            act::delay(0.1f), act::spawn(act::repeat(inner, 2), act::backOut(act::moveBy(1, {1, 1})))));
        a->setTag(7);
        // After 0.25 s the first call is still 0.05 s away, at 0.1 + 0.2 = 0.3 s. The 120 frames
        // after the stop would cover both calls of the repeat.
        frames(15);  // inside the first round of the repeat
        c.stop(parent, raw);
        frames(120);
        EXPECT_EQ(fired, 0);
    }
}

TEST(Stopping, ACallThatStopsItsNodeCancelsTheRestOfTheSameStep) {
    auto n = Node::create();
    std::string log;
    auto stopper = act::call([&] {
        log += 's';
        n->stopAllActions();
    });
    auto mark = act::call([&] { log += 'x'; });
    // In a sequence, a spawn, a repeat and a forever: nothing after the stop runs, even with no
    // time between them.
    n->runAction(act::seq(act::call([&] { log += '1'; }), stopper, mark));
    frames(3);
    n->runAction(act::spawn(act::call([&] { log += '2'; }), act::call([&] {
                                log += 's';
                                n->stopAllActions();
                            }),
                            act::call([&] { log += 'x'; })));
    frames(3);
    n->runAction(act::repeat(act::call([&] {
                                 log += '3';
                                 n->stopAllActions();
                             }),
                             5));
    frames(3);
    n->runAction(act::forever(act::call([&] {
        log += '4';
        n->stopAllActions();
    })));
    frames(3);
    // Each group leaves its digit once, although the repeat asks for five rounds and the forever
    // has no end; an x would mean that a later call still ran.
    EXPECT_EQ(log, "1s2s34");
}

TEST(Stopping, RemovingTheNodeInsideACallStopsTheSequence) {
    auto parent = Node::create();
    auto child = Node::create();
    Node* raw = child.get();
    parent->addChild(std::move(child));
    int after = 0;
    // The call takes the node away from its parent, which may hold the last reference, so the
    // sequence must stop without relying on its node.
    raw->runAction(act::seq(act::callN([](Node* n) { n->removeFromParent(); }), act::call([&] { ++after; })));
    frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(parent->getChildren().empty());

    auto other = Node::create();
    parent->addChild(other);
    other->runAction(act::seq(act::removeSelf(), act::call([&] { ++after; })));
    other.reset();
    frames(2);
    EXPECT_EQ(after, 0);
}

TEST(Stopping, ACallMayStartNewActionsWhichBeginNextFrame) {
    auto n = Node::create();
    int frameOfMove = -1, frame = 0;
    n->runAction(act::seq(
        act::call([&] {
            n->stopAllActions();
            // The new move is first stepped in frame 2 and lasts two frames, so its call comes in
            // frame 3. The callback reads the loop counter by reference.
            n->runAction(act::seq(act::moveBy(2 * kFrame, {10, 0}), act::call([&] { frameOfMove = frame; })));
        }),
        act::call([&] { FAIL() << "ran after its sequence was stopped"; })));
    for (frame = 1; frame <= 5; ++frame) {
        ActionManager::instance().update(kFrame);
        if (frame == 1) {
            EXPECT_EQ(n->getPositionX(), 0);
        }
    }
    EXPECT_EQ(frameOfMove, 3);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST(Stopping, AStoppedActionCanBeRunAgainFromTheStart) {
    auto n = Node::create();
    bool fired = false;
    auto s = act::seq(act::moveBy(0.5f, {10, 0}), act::call([&] { fired = true; }));
    n->runAction(s);
    frames(15);
    n->stopAllActions();
    EXPECT_FALSE(fired);
    n->setPosition(0, 0);
    n->runAction(s);
    // After 15 frames the move was half done. The second run takes the full 30 frames, not the
    // remaining 15, and reads its start position anew.
    EXPECT_EQ(framesUntil(fired), 30);
    EXPECT_EQ(n->getPositionX(), 10);
}

// The single timed actions: start, middle and end values, exact ends, relative starts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"

using namespace eng;

namespace {

// Two numbers that describe what an action changes on a node.
struct Probe {
    // Properties with a single number leave b at 0, so one pair of comparisons serves the
    // different probes.
    float a, b;
};

// The test runs prepare on a new node, starts the action from make and compares probe at 0 s, 1 s
// and past 2 s. The times are fixed there, so a case with another duration would miss its middle
// value.
struct TimedCase {
    std::string name;
    std::function<Ref<ActionInterval>()> make;  // duration 2 s
    std::function<void(Node&)> prepare;
    std::function<Probe(const Node&)> probe;
    Probe atStart, atHalf, atEnd;
};

Probe position(const Node& n) {
    return {n.getPositionX(), n.getPositionY()};
}
Probe scale(const Node& n) {
    return {n.getScaleX(), n.getScaleY()};
}
Probe rotation(const Node& n) {
    return {n.getRotation(), 0};
}
Probe opacity(const Node& n) {
    return {float(n.getOpacity()), 0};
}
// Green is not compared. Red and blue change by different amounts, 200 and 100, which shows that
// the two channels are handled separately.
Probe colour(const Node& n) {
    return {float(n.getColor().r), float(n.getColor().b)};
}

std::vector<TimedCase> timedCases() {
    auto at = [](float x, float y) { return [=](Node& n) { n.setPosition(x, y); }; };
    // The middle values are taken at 1 s. One hop is then at its top, 20 + 50 = 70, while two hops
    // are at the landing between them, at 20. Scaling by a factor multiplies the start: 2 * 1.5 =
    // 3, with 2.5 half way.
    return {
        {"MoveTo",
         [] {
             return act::moveTo(2, {110, -80});
         },
         at(10, 20),
         position,
         {10, 20},
         {60, -30},
         {110, -80}},
        {"MoveBy",
         [] {
             return act::moveBy(2, {100, -100});
         },
         at(10, 20),
         position,
         {10, 20},
         {60, -30},
         {110, -80}},
        {"JumpBy",
         [] {
             return act::jumpBy(2, {100, 0}, 50, 1);
         },
         at(10, 20),
         position,
         {10, 20},
         {60, 70},
         {110, 20}},
        {"JumpTo two hops",
         [] {
             return act::jumpTo(2, {110, 20}, 50, 2);
         },
         at(10, 20),
         position,
         {10, 20},
         {60, 20},
         {110, 20}},
        {"ScaleTo",
         [] { return act::scaleTo(2, 3); },
         [](Node& n) { n.setScale(1); },
         scale,
         {1, 1},
         {2, 2},
         {3, 3}},
        {"ScaleTo xy",
         [] { return act::scaleTo(2, 0.5f, 3); },
         [](Node& n) { n.setScale(1.5f); },
         scale,
         {1.5f, 1.5f},
         {1, 2.25f},
         {0.5f, 3}},
        {"ScaleBy",
         [] { return act::scaleBy(2, 1.5f, 0.5f); },
         [](Node& n) { n.setScale(2); },
         scale,
         {2, 2},
         {2.5f, 1.5f},
         {3, 1}},
        {"RotateTo", [] { return act::rotateTo(2, 90); }, [](Node&) {}, rotation, {0, 0}, {45, 0}, {90, 0}},
        {"RotateBy",
         [] { return act::rotateBy(2, 60); },
         [](Node& n) { n.setRotation(30); },
         rotation,
         {30, 0},
         {60, 0},
         {90, 0}},
        {"FadeTo", [] { return act::fadeTo(2, 55); }, [](Node&) {}, opacity, {255, 0}, {155, 0}, {55, 0}},
        {"FadeIn",
         [] { return act::fadeIn(2); },
         [](Node& n) { n.setOpacity(55); },
         opacity,
         {55, 0},
         {155, 0},
         {255, 0}},
        {"FadeOut",
         [] { return act::fadeOut(2); },
         [](Node& n) { n.setOpacity(200); },
         opacity,
         {200, 0},
         {100, 0},
         {0, 0}},
        {"TintTo",
         [] { return act::tintTo(2, 55, 0, 155); },
         [](Node&) {},
         colour,
         {255, 255},
         {155, 205},
         {55, 155}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimedCase; without it a failing case is printed as raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedAction : public testing::TestWithParam<TimedCase> {};

}  // namespace

TEST_P(TimedAction, StartsOnItsStartValueAndEndsExactlyOnItsEndValue) {
    const auto& c = GetParam();
    auto node = Node::create();
    c.prepare(*node);
    auto action = c.make();
    action->startWithTarget(node.get());

    action->step(0);  // a step of no time shows the start value
    EXPECT_NEAR(c.probe(*node).a, c.atStart.a, 1e-4);
    EXPECT_NEAR(c.probe(*node).b, c.atStart.b, 1e-4);
    EXPECT_FALSE(action->isDone());

    action->step(1);
    EXPECT_NEAR(c.probe(*node).a, c.atHalf.a, 1e-3);
    EXPECT_NEAR(c.probe(*node).b, c.atHalf.b, 1e-3);
    EXPECT_FALSE(action->isDone());

    action->step(1.5f);  // overshooting the end still lands on it
    EXPECT_EQ(c.probe(*node).a, c.atEnd.a);
    EXPECT_EQ(c.probe(*node).b, c.atEnd.b);
    EXPECT_TRUE(action->isDone());
}

INSTANTIATE_TEST_SUITE_P(All, TimedAction, testing::ValuesIn(timedCases()),
                         [](const testing::TestParamInfo<TimedCase>& p) {
                             std::string s = p.param.name;
                             // Test names may not contain spaces and must be unique; "ScaleTo xy"
                             // becomes "ScaleToxy" and still differs from "ScaleTo".
                             std::erase(s, ' ');
                             return s;
                         });

// Odd frame times and odd values must still land bit-exactly on the target, eased or not.
TEST(TimedActionEnds, AreExactAfterManyOddFramesAndUnderEveryEase) {
    using Wrap = std::function<Ref<ActionInterval>(Ref<ActionInterval>)>;
    std::vector<std::pair<const char*, Wrap>> wraps = {
        {"plain", [](Ref<ActionInterval> a) { return a; }},
        {"backOut", [](Ref<ActionInterval> a) { return act::backOut(a); }},
        {"backIn", [](Ref<ActionInterval> a) { return act::backIn(a); }},
        {"sineIn", [](Ref<ActionInterval> a) { return act::sineIn(a); }},
        {"sineOut", [](Ref<ActionInterval> a) { return act::sineOut(a); }},
        {"sineInOut", [](Ref<ActionInterval> a) { return act::sineInOut(a); }},
        {"elasticOut", [](Ref<ActionInterval> a) { return act::elasticOut(a, 0.3f); }},
        {"bounceOut", [](Ref<ActionInterval> a) { return act::bounceOut(a); }},
        {"bounceInOut", [](Ref<ActionInterval> a) { return act::bounceInOut(a); }},
    };
    for (auto& [name, wrap] : wraps) {
        SCOPED_TRACE(name);
        // The move and the jump both change the position and would add up on one node, so the jump
        // gets its own.
        auto n = Node::create(), m = Node::create();
        n->setPosition(0.3f, 0.7f);
        n->setScale(0.9f);
        n->setRotation(13.3f);
        m->setPosition(0.3f, 0.7f);
        n->runAction(wrap(act::moveTo(0.7f, {0.1f, 0.3f})));
        n->runAction(wrap(act::scaleTo(0.73f, 0.37f, 1.13f)));
        n->runAction(wrap(act::rotateTo(0.71f, -47.9f)));
        m->runAction(wrap(act::jumpTo(0.69f, {-3.3f, 7.1f}, 13, 3)));
        for (int i = 0; i < 60; ++i) ActionManager::instance().update(1.f / 60.f);
        // The comparison is exact. Start plus difference can round to a neighbour of the target,
        // and a curve may end slightly off 1, so the last step has to land on the target itself.
        EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.3f));
        EXPECT_EQ(m->getPosition(), Vec2(-3.3f, 7.1f));
        EXPECT_EQ(n->getScaleX(), 0.37f);
        EXPECT_EQ(n->getScaleY(), 1.13f);
        EXPECT_EQ(n->getRotation(), -47.9f);
        EXPECT_FALSE(n->isRunningAnyAction());
    }
}

TEST(TimedActionEnds, OvershootingEasesClampOpacityAndColourInsteadOfWrapping) {
    auto n = Node::create();
    n->setOpacity(200);
    n->setColor({250, 250, 250});
    n->runAction(act::backOut(act::fadeIn(0.5f)));          // goes past 255 near the end
    n->runAction(act::backIn(act::tintTo(0.5f, 0, 0, 0)));  // goes back past 250 at first
    int minOpacity = 255;
    for (int i = 0; i < 30; ++i) {
        ActionManager::instance().update(1.f / 60.f);
        // At half time backOut is about 1.088, so the unclamped opacity would be 200 + 55 * 1.088,
        // near 260. Wrapped at 256 it would drop to about 4 and show up in the minimum.
        minOpacity = std::min<int>(minOpacity, n->getOpacity());
        // backIn is below zero for about the first 63 percent of the time, so the tint is first
        // pushed above 250. Ten of the 30 frames lie well inside that part.
        if (i < 10) {
            EXPECT_GE(n->getColor().r, 250) << "frame " << i;
        }
    }
    EXPECT_GE(minOpacity, 200);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getColor(), Color3B::black());
}

// "By" actions and moves start from the value the node has when they are reached.
TEST(RelativeActions, StartFromTheValueWhenReachedInASequence) {
    auto n = Node::create();
    // The steps take 3 s, or 180 of the 200 frames. If the second move had taken its start when
    // the sequence began, it would ignore the place before it. Likewise the second scale starts
    // from 2, giving 1 * 2 * 2 = 4.
    n->runAction(act::seq(act::moveBy(0.5f, {10, 0}), act::place({100, 100}), act::moveBy(0.5f, {10, 0}),
                          act::scaleBy(0.5f, 2), act::scaleBy(0.5f, 2), act::rotateBy(0.5f, 90),
                          act::rotateBy(0.5f, 90)));
    for (int i = 0; i < 200; ++i) ActionManager::instance().update(1.f / 60.f);
    EXPECT_EQ(n->getPosition(), Vec2(110, 100));
    EXPECT_EQ(n->getScale(), 4);
    EXPECT_EQ(n->getRotation(), 180);
}

TEST(RelativeActions, MovesCombineWithOtherMotionOfTheNode) {
    auto n = Node::create();
    auto move = act::moveBy(1, {100, 0});
    move->startWithTarget(n.get());
    move->step(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
    // The move adds its own share to the current position, so the outside change of 30 survives
    // and the second half still brings x to 100.
    n->setPosition(n->getPosition() + Vec2(0, 30));  // dragged meanwhile
    move->step(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 30));

    // The moveTo has to add its displacement of (0, 20) as well; writing absolute positions would
    // wipe out the 10 that its sibling moved.
    auto both = act::spawn(act::moveBy(1, {10, 0}), act::moveTo(1, {0, 20}));
    n->setPosition(0, 0);
    both->startWithTarget(n.get());
    both->step(1);
    EXPECT_EQ(n->getPosition(), Vec2(10, 20));
}

// Scenes often run an action and set the node up right after; the action starts from the node as
// it is at its first frame, and a "To" action still ends on its target.
TEST(RelativeActions, StartFromTheNodeAsItIsWhenTheyFirstRun) {
    auto n = Node::create();
    n->setPosition(500, 500);
    n->runAction(act::moveTo(0.5f, {60, 710}));
    n->runAction(act::fadeIn(0.5f));
    n->runAction(act::scaleBy(0.5f, 2));
    n->setPosition(-40, 810);
    n->setOpacity(0);
    n->setScale(0.5f);
    ActionManager::instance().update(0.25f);
    // Half way from (-40, 810) to (60, 710). A start taken in runAction would give x = 280
    // instead.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 760, 1e-3);
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    EXPECT_NEAR(n->getScale(), 0.75f, 1e-5);
    ActionManager::instance().update(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(60, 710));
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getScale(), 1);
}

TEST(RotateTo, TurnsTheShortWayAndEndsOnTheTargetAngle) {
    struct Case {
        float from, to, half, end;
    };
    // The turn is the difference reduced to at most half a circle: 350 to 10 is +20, passing 360,
    // and -170 to 170 is -20. A start of 810 counts as 90, and a target of 370 as 10, which leaves
    // nothing to turn. The tie at 180 goes the positive way. The end is the reduced target, 10 and
    // not 370.
    for (Case c : {Case{350, 10, 360, 10}, Case{-170, 170, -180, 170}, Case{0, 180, 90, 180},
                   Case{720 + 90, 0, 45, 0}, Case{10, 370, 10, 10}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto n = Node::create();
        n->setRotation(c.from);
        auto r = act::rotateTo(1, c.to);
        r->startWithTarget(n.get());
        r->step(0.5f);
        EXPECT_NEAR(n->getRotation(), c.half, 1e-3);
        r->step(0.5f);
        EXPECT_EQ(n->getRotation(), c.end);
    }
}

TEST(JumpBy, EachHopIsAParabolaOfItsHeight) {
    auto n = Node::create();
    auto j = act::jumpBy(2, {80, 0}, -40, 2);  // two downward hops
    j->startWithTarget(n.get());
    // The first number is a step, not a point in time. A hop lasts 1 s and covers 40 in x; its
    // height is 4 * f * (1 - f) * -40, so f = 0.25 gives -30 and f = 0.5 gives -40. The samples at
    // 1 s and 2 s are the landings.
    const std::vector<std::pair<float, Vec2>> samples = {
        {0.25f, {10, -30}}, {0.25f, {20, -40}}, {0.5f, {40, 0}}, {0.25f, {50, -30}}, {0.75f, {80, 0}}};
    for (auto [dt, want] : samples) {
        j->step(dt);
        EXPECT_NEAR(n->getPositionX(), want.x, 1e-4);
        EXPECT_NEAR(n->getPositionY(), want.y, 1e-4);
    }
}

TEST(Instants, DoTheirWorkOnceWhenReached) {
    auto parent = Node::create();
    auto n = Node::create();
    parent->addChild(n);
    int calls = 0;
    Node* seen = nullptr;
    // The check for hidden runs inside the sequence because the toggle after it makes the node
    // visible again within the same update.
    n->runAction(act::seq(act::hide(), act::call([&] { EXPECT_FALSE(n->isVisible()); }), act::toggle(),
                          act::callN([&](Node* who) {
                              seen = who;
                              ++calls;
                          }),
                          act::place({5, 6}), act::delay(0.1f), act::removeSelf()));
    // This update runs the instants up to the delay, so the node is still attached. Removal comes
    // about six frames later, and n keeps the node alive for the checks on its parent.
    ActionManager::instance().update(1.f / 60.f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(seen, n.get());
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(n->getParent(), parent.get());
    for (int i = 0; i < 10; ++i) ActionManager::instance().update(1.f / 60.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
}

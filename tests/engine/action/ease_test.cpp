// The easing curves and eased actions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/action/Actions.h"

using namespace eng;

namespace {
// The curves in the table share their end values, so the value at one half helps to tell them
// apart; the back curves lie outside the range 0 to 1 there.
struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    float atHalf;
};
}  // namespace

TEST(EaseCurves, MapTheEndsOntoThemselvesAndMatchTheStandardFormulasHalfway) {
    const std::vector<CurveCase> cases = {
        {"backIn", ease::backIn, -0.0876975f},
        {"backOut", ease::backOut, 1.0876975f},
        {"sineIn", ease::sineIn, 0.29289322f},
        {"sineOut", ease::sineOut, 0.70710678f},
        {"sineInOut", ease::sineInOut, 0.5f},
        {"elasticOut 0.3", [](float t) { return ease::elasticOut(t, 0.3f); }, 1.015625f},
        {"elasticOut 0.45", [](float t) { return ease::elasticOut(t, 0.45f); }, 0.9760611f},
        {"bounceOut", ease::bounceOut, 0.765625f},
        {"bounceInOut", ease::bounceInOut, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0), 0, 1e-6);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5);
        EXPECT_NEAR(c.curve(1), 1, 1e-6);
    }
}

TEST(EaseCurves, BounceTouchesOneAtEachLandingAndInOutIsSymmetric) {
    for (float landing : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(ease::bounceOut(landing), 1, 1e-5);
    for (float t : {0.1f, 0.3f, 0.45f}) EXPECT_NEAR(ease::bounceInOut(t) + ease::bounceInOut(1 - t), 1, 1e-5);
    // The first half is bounceOut run backwards at half height: (1 - 0.765625) / 2 = 0.1171875.
    EXPECT_NEAR(ease::bounceInOut(0.25f), (1 - ease::bounceOut(0.5f)) * 0.5f, 1e-6);
}

TEST(EasedActions, FollowTheCurveAndPassStopOnToTheirInnerAction) {
    auto n = Node::create();
    auto e = act::backOut(act::moveBy(2, {100, 0}));
    EXPECT_EQ(e->getDuration(), 2);
    e->startWithTarget(n.get());
    e->step(1);
    EXPECT_NEAR(n->getPositionX(), 100 * ease::backOut(0.5f), 1e-3);  // past the end: overshoot
    // Stopping the wrapper must clear the inner action's target too, or the move would keep its
    // pointer to the node.
    e->stop();
    EXPECT_EQ(e->inner()->getTarget(), nullptr);

    auto el = act::elasticOut(act::scaleTo(1, 2), 0.3f);
    n->setScale(1);
    el->startWithTarget(n.get());
    el->step(0.5f);
    EXPECT_NEAR(n->getScale(), 1 + ease::elasticOut(0.5f, 0.3f), 1e-5);
    el->step(0.5f);
    EXPECT_EQ(n->getScale(), 2);
}

TEST(EasedActions, AnEasedSequenceStillRunsEveryStepOnce) {
    auto n = Node::create();
    int calls = 0;
    auto e = act::sineInOut(
        act::seq(act::moveBy(1, {10, 0}), act::call([&] { ++calls; }), act::moveBy(1, {0, 10})));
    e->startWithTarget(n.get());
    e->step(0.5f);
    // The ease bends the time given to the whole 2 s sequence: a quarter of the way maps to about
    // 0.146, so the move has had 0.293 s and x is about 2.93. The next step reaches 0.75, mapped
    // to about 0.854 or 1.71 s, which is past the call at 1 s.
    EXPECT_NEAR(n->getPositionX(), 10 * ease::sineInOut(0.25f) * 2, 1e-4);
    e->step(1);
    EXPECT_EQ(calls, 1);
    e->step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

// Frame animations driven by the action manager.

#include "eng/sprite/Animate.h"
#include "PackFixture.h"
#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"
#include "eng/sprite/Sprite.h"

namespace eng {
namespace {

using namespace eng::testing;

// Registers three tiny frames under different names in the shared frame cache, then steps the
// action manager by hand and asks sprites which frame name they show. Time passes only in run(),
// so a test picks exact moments and reads frameName() there. The timelines sample the middle of a
// frame's turn, where a rounding error in the summed steps cannot change the answer.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"walk1.png", "walk2.png", "walk3.png"}) {
            auto f = SpriteFrame::create(n, image, {0, 0, 2, 2}, false, {}, {2, 2});
            SpriteFrameCache::instance().addSpriteFrame(f);
        }
    }
    void TearDown() override { SpriteFrameCache::instance().removeAll(); }
    // Advances the action manager by `seconds` in small steps.
    static void run(float seconds) {
        // The margin keeps rounding from adding a step: for 0.05 the loop makes five updates even
        // if the summed t ends a little under 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) ActionManager::instance().update(0.01f);
    }
    std::shared_ptr<const Image> image = std::make_shared<const Image>(solid(2, 2, kWhite));
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLast) {
    // Three frames of 0.1 s played twice make 0.6 s. So 0.35 is walk1 in the second round, and 0.8
    // is past the end.
    auto anim = Animation::createWithFrameNames({"walk1.png", "walk2.png", "walk3.png"}, 0.1f, 2);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
    // Starts on walk3, so seeing walk1 first proves that the action set it.
    auto s = Sprite::createWithSpriteFrameName("walk3.png");
    s->runAction(Animate::create(anim));
    const struct {
        float until;
        const char* frame;
    } timeline[] = {{0.05f, "walk1.png"}, {0.15f, "walk2.png"}, {0.25f, "walk3.png"}, {0.35f, "walk1.png"},
                    {0.45f, "walk2.png"}, {0.55f, "walk3.png"}, {0.8f, "walk3.png"}};
    float now = 0;
    for (const auto& step : timeline) {
        run(step.until - now);
        now = step.until;
        EXPECT_EQ(s->frameName(), step.frame) << "at " << now;
    }
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RepeatsForeverAndStopsWithTheNode) {
    auto s = Sprite::create();
    s->runAction(
        act::forever(Animate::create(Animation::createWithFrameNames({"walk1.png", "walk2.png"}, 0.2f))));
    // One round lasts 0.4 s, so 2.7 is six rounds plus 0.3, in walk2's half.
    const struct {
        float until;
        const char* frame;
    } timeline[] = {{0.1f, "walk1.png"}, {0.3f, "walk2.png"}, {0.5f, "walk1.png"}, {2.7f, "walk2.png"}};
    float now = 0;
    for (const auto& step : timeline) {
        run(step.until - now);
        now = step.until;
        EXPECT_EQ(s->frameName(), step.frame) << "at " << now;
    }
    s->stopAllActions();
    run(0.4f);
    EXPECT_EQ(s->frameName(), "walk2.png") << "a stopped animation leaves the frame it showed";
}

TEST_F(AnimateTest, MissingFramesAreSkipped) {
    // The unknown name takes no time either: two frames of 0.2 s give 0.4 s.
    auto anim = Animation::createWithFrameNames({"walk1.png", "nope.png", "walk2.png"}, 0.2f);
    ASSERT_EQ(anim->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
}

TEST_F(AnimateTest, ClonesRunIndependently) {
    auto anim = Animation::createWithFrameNames({"walk1.png", "walk2.png"}, 0.1f);
    auto first = Animate::create(anim);
    auto a = Sprite::create();
    auto b = Sprite::create();
    a->runAction(first);
    run(0.15f);
    // Cloned while the first is 0.15 s in; at the checks a is at 0.17, in its second frame, and b
    // only at 0.02.
    b->runAction(first->clone());
    run(0.02f);
    EXPECT_EQ(a->frameName(), "walk2.png");
    EXPECT_EQ(b->frameName(), "walk1.png");
    EXPECT_EQ(b->getContentSize(), Size(2, 2));
}

TEST_F(AnimateTest, EmptyAnimationsAndOtherTargetsAreHarmless) {
    auto node = Node::create();
    // A plain Node has no frame to set; the action must still run out and be removed.
    node->runAction(Animate::create(Animation::createWithFrameNames({"walk1.png"}, 0.1f)));
    auto s = Sprite::create();
    s->runAction(Animate::create(Animation::create()));
    run(0.3f);
    EXPECT_EQ(s->frameName(), "");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng

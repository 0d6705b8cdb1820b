#include <gtest/gtest.h>

#include <cstdlib>

#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ProgressTimer.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

// A picture whose every pixel is different: red counts columns, green counts rows (top-down).
Image upright(int w, int h) {
    Image p = Image::blank(w, h);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) p.set(u, v, {uint8_t(10 + u * 8), uint8_t(10 + v * 8), 200, 255});
    return p;
}

// A frame of that picture stored in an atlas at (3, 5), optionally turned clockwise as packs do.
Ref<SpriteFrame> frameOf(int w, int h, bool rotated, Vec2 offset, Size original) {
    const Image p = upright(w, h);
    auto atlas = std::make_shared<Image>(Image::blank(40, 40));
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            if (rotated)
                atlas->set(3 + h - 1 - v, 5 + u, p.at(u, v));
            else
                atlas->set(3 + u, 5 + v, p.at(u, v));
        }
    return SpriteFrame::create("bar", atlas, Rect(3, 5, float(w), float(h)), rotated, offset, original);
}

bool opaque(Color4B c) {
    return c.a > 0;
}

bool near(Color4B a, Color4B b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return (a.a == 0) == (b.a == 0) && d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3;
}

}  // namespace

TEST(ProgressBar, PercentageRevealsWholeColumnsFromTheLeftAndRowsFromTheBottom) {
    auto solid = std::make_shared<Image>(Image::blank(200, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) solid->set(x, y, {255, 0, 0, 255});
    auto frame = SpriteFrame::createWithImage("solid", solid);

    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect ink;  // in the frame, bar's lower-left corner at (10, 10)
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0, {}},
        {{0, 0}, {1, 0}, 25, {10, 10, 50, 40}},
        {{0, 0}, {1, 0}, 6.6666665f, {10, 10, 13, 40}},
        {{0, 0}, {1, 0}, 100, {10, 10, 200, 40}},
        {{1, 0}, {1, 0}, 25, {160, 10, 50, 40}},  // from the right
        {{0, 0}, {0, 1}, 25, {10, 10, 200, 10}},  // from the bottom
        {{0, 1}, {0, 1}, 50, {10, 30, 200, 20}},  // from the top
        {{0.5f, 0.5f}, {1, 1}, 50, {60, 20, 100, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                        << c.rate.x << "," << c.rate.y << " at " << c.percent);
        auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 10);
        EXPECT_EQ(uitest::inkBox(uitest::render(*bar, 230, 60), opaque), c.ink);
    }
}

TEST(ProgressBar, CutsTrimmedRotatedAndFlippedFramesExactly) {
    struct Case {
        const char* what;
        bool rotated;
        Vec2 offset;
        Size original;
        bool flipX, flipY;
        Vec2 midpoint, rate;
    };
    const Case cases[] = {
        {"plain", false, {0, 0}, {20, 12}, false, false, {0, 0}, {1, 0}},
        {"trimmed", false, {2, -1}, {30, 20}, false, false, {0, 0}, {1, 0}},
        {"rotated", true, {0, 0}, {20, 12}, false, false, {0, 0}, {1, 0}},
        {"rotated trimmed vertical", true, {-3, 2}, {30, 20}, false, false, {0, 0}, {0, 1}},
        {"flipped", false, {2, -1}, {30, 20}, true, true, {0, 0}, {1, 0}},
        {"rotated flipped", true, {2, 1}, {30, 20}, true, false, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = frameOf(20, 12, c.rotated, c.offset, c.original);
        auto sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(5, 5);
        // Drawn at 2 pixels per unit: every picture pixel becomes a 2 x 2 block, so the check is
        // about which picture pixels show, independent of half-pixel placement of odd sizes.
        // Filtering at a cut edge cannot see the hidden neighbour: allow a little less than
        // the step of 8 between neighbouring pixels.
        const Image whole = uitest::render(*sprite, 80, 60, {0, 0, 0, 0}, 2);
        ASSERT_GT(uitest::count(whole, opaque), 0);

        for (float pct : {100.f, 60.f, 35.f, 30.f, 0.f}) {
            SCOPED_TRACE(pct);
            auto bar = ProgressTimer::create(sprite);
            bar->setMidpoint(c.midpoint);
            bar->setBarChangeRate(c.rate);
            bar->setPercentage(pct);
            bar->setAnchorPoint({0, 0});
            bar->setPosition(5, 5);
            EXPECT_EQ(bar->getContentSize(), c.original);
            Rect shown = bar->shownRect();
            shown.origin += Vec2(5, 5);
            const Image cut = uitest::render(*bar, 80, 60, {0, 0, 0, 0}, 2);
            int wrong = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 80; ++x) {
                    const bool inside = shown.containsPoint({(x + 0.5f) / 2, (y + 0.5f) / 2});
                    const Color4B want = inside ? uitest::at(whole, x, y) : Color4B{0, 0, 0, 0};
                    if (!near(uitest::at(cut, x, y), want)) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(ProgressBar, PercentageIsClampedAndFollowsTheSpriteLook) {
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frameOf(20, 12, false, {}, {20, 12})));
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);

    // An empty sprite (missing picture) draws nothing.
    auto empty = ProgressTimer::create(Sprite::create());
    empty->setPercentage(100);
    uitest::RecordingRenderer rec;
    rec.drawTree(*empty);
    EXPECT_TRUE(rec.textures.empty());

    bar->setPercentage(100);
    bar->setOpacity(128);
    bar->getSprite()->setColor({255, 0, 0});
    rec.drawTree(*bar);
    ASSERT_EQ(rec.textures.size(), 1u);
    EXPECT_EQ(rec.textures[0].tint, (Color4B{255, 0, 0, 128}));
}

TEST(ProgressActions, FromToAndToMoveThePercentageOverTime) {
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frameOf(20, 12, false, {}, {20, 12})));
    bar->setPercentage(90);

    // From-to ignores where the bar stood.
    auto fromTo = act::progressFromTo(0.2f, 20, 24);
    fromTo->startWithTarget(bar.get());
    fromTo->step(0);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
    fromTo->step(0.05f);
    EXPECT_NEAR(bar->getPercentage(), 21, 1e-4);
    fromTo->step(0.1f);
    EXPECT_NEAR(bar->getPercentage(), 23, 1e-4);
    EXPECT_FALSE(fromTo->isDone());
    fromTo->step(0.1f);  // overshooting time lands exactly on the end value
    EXPECT_FLOAT_EQ(bar->getPercentage(), 24);
    EXPECT_TRUE(fromTo->isDone());

    // To starts from the current value, each time it starts (a clone on another bar too).
    auto to = act::progressTo(1.f, 100);
    to->startWithTarget(bar.get());
    to->step(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 62, 1e-4);
    auto other = ProgressTimer::create(Sprite::createWithSpriteFrame(frameOf(20, 12, false, {}, {20, 12})));
    auto copy = to->clone();
    copy->startWithTarget(other.get());
    copy->step(0.25f);
    EXPECT_NEAR(other->getPercentage(), 25, 1e-4);
    EXPECT_NEAR(bar->getPercentage(), 62, 1e-4);

    // Stopped: no further change.
    to->stop();
    to->step(0.25f);
    EXPECT_NEAR(bar->getPercentage(), 62, 1e-4);
}

TEST(ProgressActions, RunInASequenceOnTheBarThroughTheActionManager) {
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frameOf(20, 12, false, {}, {20, 12})));
    bar->setPercentage(10);
    // Two gifts in a row, each adding 4 from wherever the bar stands when it starts.
    bar->runAction(act::seq(act::progressTo(0.2f, 14), act::progressTo(0.2f, 18)));
    auto& am = ActionManager::instance();
    am.update(0.1f);
    EXPECT_NEAR(bar->getPercentage(), 12, 1e-3);
    am.update(0.15f);  // crosses into the second step with 0.05 s to spare
    EXPECT_NEAR(bar->getPercentage(), 15, 1e-3);
    am.update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 18);
    EXPECT_FALSE(bar->isRunningAnyAction());
}

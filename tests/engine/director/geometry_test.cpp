/*
 * Checks how the director fits a fixed design area onto screens of different shapes, and how it
 * turns pixels into design units. Each case sets the frame size first and the design resolution
 * after it, then reads the result back. All cases share the one director, which is reset after
 * each test.
 */
#include <gtest/gtest.h>

#include "eng/director/Director.h"

using namespace eng;

namespace {

class GeometryTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
};

// The game's launch rule: fixed height first, show all once the visible width passes the design width.
void applyLaunchRule(Director& d) {
    d.setDesignResolutionSize(1366, 768, ResolutionPolicy::FixedHeight);
    // Fixed height makes the visible width 768 * frame width / frame height. A 2000x1000 frame
    // gives 1536, past 1366, so show all takes over and the width returns to 1366.
    if (d.getVisibleSize().width > 1366) d.setDesignResolutionSize(1366, 768, ResolutionPolicy::ShowAll);
}

TEST_F(GeometryTest, PolicyTableByScreenShape) {
    struct Case {
        const char* shape;
        Size frame;
        ResolutionPolicy policy;
        float offset;  // (visible width - 1024) / 2
    };
    // For 1280x800 the visible width is 768 * 1.6 = 1228.8 and the offset 102.4; 5:4 gives 960,
    // narrower than 1024, hence -32. A width of exactly 1366 keeps fixed height, as the rule asks
    // for more than that.
    const Case cases[] = {
        {"4:3", {1024, 768}, ResolutionPolicy::FixedHeight, 0},
        {"4:3 large", {2048, 1536}, ResolutionPolicy::FixedHeight, 0},
        {"16:10", {1280, 800}, ResolutionPolicy::FixedHeight, 102.4f},
        {"16:9", {1920, 1080}, ResolutionPolicy::FixedHeight, 170.67f},
        {"2:1", {2000, 1000}, ResolutionPolicy::ShowAll, 171},
        {"2:1 small", {1536, 768}, ResolutionPolicy::ShowAll, 171},
        {"5:4", {1280, 1024}, ResolutionPolicy::FixedHeight, -32},
        {"exactly the design width", {1366, 768}, ResolutionPolicy::FixedHeight, 171},
    };
    auto& d = Director::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        d.setFrameSize(c.frame);
        applyLaunchRule(d);
        EXPECT_EQ(d.getResolutionPolicy(), c.policy);
        EXPECT_FLOAT_EQ(d.getVisibleSize().height, 768);
        EXPECT_NEAR((d.getVisibleSize().width - 1024) * 0.5f, c.offset, 0.01);
    }
}

TEST_F(GeometryTest, PixelsMapToDesignUnitsWithBars) {
    struct Case {
        const char* what;
        Size frame;
        ResolutionPolicy policy;
        Vec2 pixelTopDown, design;
    };
    const Case cases[] = {
        // 1024x768 design on 1024x768: y flips.
        {"same size, top left", {1024, 768}, ResolutionPolicy::FixedHeight, {0, 0}, {0, 768}},
        {"same size, bottom right", {1024, 768}, ResolutionPolicy::FixedHeight, {1024, 768}, {1024, 0}},
        // Half height: every pixel is two units.
        {"scaled", {512, 384}, ResolutionPolicy::FixedHeight, {256, 192}, {512, 384}},
        // Show all on 2000x1000 for 1024x768: scale 1000/768, bars of (2000 - 1333.33) / 2 pixels.
        {"show all, left bar edge", {2000, 1000}, ResolutionPolicy::ShowAll, {333.333f, 1000}, {0, 0}},
        {"show all, centre", {2000, 1000}, ResolutionPolicy::ShowAll, {1000, 500}, {512, 384}},
    };
    auto& d = Director::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.setFrameSize(c.frame);
        d.setDesignResolutionSize(1024, 768, c.policy);
        // Pixels count down from the top and design units up from the bottom. In the centre case x
        // is (1000 - 333.33) * 0.768 = 512 and y is 768 - 500 * 0.768 = 384.
        Vec2 p = d.pixelToDesign(c.pixelTopDown);
        EXPECT_NEAR(p.x, c.design.x, 0.01);
        EXPECT_NEAR(p.y, c.design.y, 0.01);
    }
}

}  // namespace

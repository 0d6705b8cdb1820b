#include <gtest/gtest.h>

#include "eng/ui/LayerColor.h"
#include "eng/ui/LayerGradient.h"
#include "ui_test_support.h"

using namespace eng;

TEST(LayerColor, FillsItsContentRectWithColourAndOpacity) {
    auto root = Node::create();
    auto layer = LayerColor::create({200, 100, 50, 128}, 40, 30);
    layer->setPosition(10, 20);
    root->addChild(layer);
    const Image img = uitest::render(*root, 100, 100, {0, 0, 0, 255});
    const Rect box = uitest::inkBox(img, [](Color4B c) { return c.r > 0; });
    EXPECT_EQ(box, Rect(10, 20, 40, 30));
    const Color4B mid = uitest::at(img, 30, 35);
    EXPECT_NEAR(mid.r, 100, 2);  // half of 200 over black
    EXPECT_NEAR(mid.g, 50, 2);

    // The colour and alpha are the node's, so fades and tints act on the layer.
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getColor(), (Color3B{200, 100, 50}));
}

TEST(LayerColor, TransparentLayerDrawsNothingButKeepsItsSize) {
    auto touchArea = LayerColor::create({0, 0, 0, 0}, 300, 200);
    uitest::RecordingRenderer rec;
    rec.drawTree(*touchArea);
    EXPECT_TRUE(rec.fills.empty());
    EXPECT_EQ(touchArea->getBoundingBox(), Rect(0, 0, 300, 200));

    // Fading it in later makes it draw.
    touchArea->setOpacity(255);
    rec.drawTree(*touchArea);
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_EQ(rec.fills[0].colour, (Color4B{0, 0, 0, 255}));
}

TEST(LayerGradient, EndpointsCarryTheirColoursAndAlphas) {
    auto g = LayerGradient::create({0, 0, 0, 255}, {102, 51, 51, 255}, {100, 20});
    const Image img = uitest::render(*g, 100, 20, {0, 0, 0, 255});
    const Color4B left = uitest::at(img, 0, 10), right = uitest::at(img, 99, 10),
                  mid = uitest::at(img, 50, 10);
    EXPECT_LE(left.r, 3);
    EXPECT_NEAR(right.r, 102, 3);
    EXPECT_NEAR(right.g, 51, 3);
    EXPECT_NEAR(mid.r, 51, 4);

    // Node opacity multiplies both ends; each end keeps its own alpha.
    uitest::RecordingRenderer rec;
    auto edge = LayerGradient::create({102, 51, 51, 155}, {102, 51, 51, 0}, {40, 130});
    edge->setOpacity(128);
    rec.drawTree(*edge);
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_TRUE(rec.fills[0].gradient);
    EXPECT_EQ(rec.fills[0].colour, (Color4B{102, 51, 51, 77}));
    EXPECT_EQ(rec.fills[0].right.a, 0);
    EXPECT_EQ(rec.fills[0].dst, Rect(0, 0, 40, 130));

    // A gradient made without a size draws nothing until it gets one.
    auto band = LayerGradient::create({0, 0, 0, 255}, {255, 255, 255, 255});
    uitest::RecordingRenderer none;
    none.drawTree(*band);
    EXPECT_TRUE(none.fills.empty());
}

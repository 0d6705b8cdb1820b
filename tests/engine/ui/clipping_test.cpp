#include <gtest/gtest.h>

#include "eng/ui/ClippingNode.h"
#include "eng/ui/LayerColor.h"
#include "ui_test_support.h"

using namespace eng;

namespace {
bool red(Color4B c) {
    return c.r > 128 && c.g < 64;
}
}  // namespace

TEST(ClippingNode, ChildrenShowOnlyInsideTheStencil) {
    // A panel anchored at its centre, as scroll panels are: stencil = its own full rectangle.
    auto root = Node::create();
    auto clip = ClippingNode::create(Rect(0, 0, 80, 40));
    clip->setContentSize({80, 40});
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(100, 60);  // covers (60..140, 40..80)
    root->addChild(clip);
    auto big = LayerColor::create({255, 0, 0, 255}, 400, 400);
    big->setPosition(-100, -100);
    clip->addChild(big);
    auto sibling = LayerColor::create({0, 0, 255, 255}, 10, 10);  // outside the clip node: not clipped
    root->addChild(sibling);

    const Image img = uitest::render(*root, 200, 120, {0, 0, 0, 255});
    EXPECT_EQ(uitest::inkBox(img, red), Rect(60, 40, 80, 40));
    EXPECT_EQ(uitest::inkBox(img, [](Color4B c) { return c.b > 128; }), Rect(0, 0, 10, 10));
}

TEST(ClippingNode, NestedClipsIntersectAndFollowTheParentTransform) {
    auto root = Node::create();
    auto outer = ClippingNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(20, 10);
    outer->setScale(0.5f);  // stencil covers (20..70, 10..60) on screen
    root->addChild(outer);
    auto inner = ClippingNode::create(Rect(50, 50, 100, 100));  // (45..95, 35..85) before the outer clip
    outer->addChild(inner);
    inner->addChild(LayerColor::create({255, 0, 0, 255}, 500, 500));

    const Image img = uitest::render(*root, 120, 100, {0, 0, 0, 255});
    EXPECT_EQ(uitest::inkBox(img, red), Rect(45, 35, 25, 25));

    // Each push is matched by a pop, also for an invisible subtree (which pushes nothing).
    uitest::RecordingRenderer rec;
    rec.drawTree(*root);
    EXPECT_EQ(rec.clips.size(), 2u);
    EXPECT_EQ(rec.pops, 2);
    inner->setVisible(false);
    rec.drawTree(*root);
    EXPECT_EQ(rec.clips.size(), 3u);
    EXPECT_EQ(rec.pops, 3);
}

TEST(ClippingNode, AStencilNodeClipsByItsCurrentBoundingBox) {
    auto stencil = LayerColor::create({255, 255, 255, 255}, 30, 20);  // never drawn itself
    stencil->setPosition(10, 10);
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(5, 5);
    clip->addChild(LayerColor::create({255, 0, 0, 255}, 200, 200));
    EXPECT_EQ(uitest::inkBox(uitest::render(*clip, 100, 60, {0, 0, 0, 255}), red), Rect(15, 15, 30, 20));
    auto white = [](Color4B c) { return c.g > 128; };  // the stencil's own colour
    EXPECT_EQ(uitest::count(uitest::render(*clip, 100, 60, {0, 0, 0, 255}), white), 0);

    stencil->setPosition(40, 0);
    EXPECT_EQ(uitest::inkBox(uitest::render(*clip, 100, 60, {0, 0, 0, 255}), red), Rect(45, 5, 30, 20));
}

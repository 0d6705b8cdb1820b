/*
 * Checks how a Node places itself, orders and owns its children, and passes its look down to them.
 * Geometry cases compare boxes and converted points with hand-computed values in a space where y
 * points up. Tree cases add, reorder and remove children and look at the parent's lists, while the
 * last one uses a weak pointer to see when a removed child dies.
 */
#include <gtest/gtest.h>

#include "eng/scene/Node.h"

#include <memory>

using namespace eng;

namespace {
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST(NodeGeometry, BoundingBoxFollowsAnchorAndScale) {
    struct Case {
        Vec2 anchor;
        float sx, sy;
        Rect expected;
    };
    // A box starts at position minus anchor times scaled size. With scale (2, 0.5) the 20x40 node
    // becomes 40x20, so a centred anchor gives 100 - 20 = 80 and 200 - 10 = 190.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, {90, 180, 20, 40}}, {{0, 0}, 1, 1, {100, 200, 20, 40}},
        {{1, 1}, 1, 1, {80, 160, 20, 40}},       {{0.5f, 0.5f}, 2, 0.5f, {80, 190, 40, 20}},
        {{0, 1}, -1, 1, {80, 160, 20, 40}},  // a flip by negative scale mirrors around the anchor
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        n->setContentSize({20, 40});
        n->setAnchorPoint(c.anchor);
        n->setPosition(100, 200);
        n->setScale(c.sx, c.sy);
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        expectRect(n->getBoundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST(NodeGeometry, RotationIsClockwiseAndWorldSpaceComposes) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: local +x points down on screen
    auto child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's offset (10, 0) turned 90 degrees clockwise becomes (0, -10), which added to the
    // parent's (100, 100) gives (100, 90).
    Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 90, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(NodeTree, DrawOrderIsZThenOrderOfAdding) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    root->addChild(d, -1);
    // a and c share z 1, so a comes first because it was added first.
    auto& s = root->getSortedChildren();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], d);
    EXPECT_EQ(s[1], b);
    EXPECT_EQ(s[2], a);
    EXPECT_EQ(s[3], c);
    b->setLocalZOrder(5);
    // The list is fetched again because a z change must reorder it.
    EXPECT_EQ(root->getSortedChildren().back(), b);
}

TEST(NodeTree, RemovingAChildKeepsItAliveForTheCallerAndLookupsWork) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child, 0, "kid");
    // The tag is set after adding, so the lookup has to read the child's current tag.
    child->setTag(7);
    EXPECT_EQ(root->getChildByName("kid"), child.get());
    EXPECT_EQ(root->getChildByTag(7), child.get());
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
}

TEST(NodeLook, CascadingMultipliesOpacityAndColourIntoChildren) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({166, 166, 166});
    child->setOpacity(255);
    // Cascading is off until enabled, so the parent's 128 has no effect yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{166, 166, 166}));
}

TEST(NodeOwnership, RemovedChildIsDestroyedAtOnceAfterADraw) {
    auto parent = eng::Node::create();
    std::weak_ptr<eng::Node> weak;
    {
        auto child = eng::Node::create();
        weak = child;
        parent->addChild(child);
    }
    // Building the sorted list must not leave an extra owner behind, or the child would outlive
    // its removal.
    parent->getSortedChildren();  // as a draw does
    // The temporary from lock() lives until the end of this statement, so the child can be gone
    // only from the next line on.
    parent->removeChild(weak.lock().get());
    EXPECT_TRUE(weak.expired());
}

/*
 * Pins exact results of small helpers: pressed-button offsets, zero-padded numbers, shuffling and
 * random picks, node placement, layer cleanup and picture names by language. Nodes are built on
 * their own, without a scene, and asked for their state right after the call. Some state is
 * process-wide: the C library's random generator, the action manager and the chosen language. The
 * shuffle test therefore seeds the generator, and the naming test sets the language, before
 * relying on them.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "app/GlobalVar.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/Node.h"

TEST(ButtonOffsets, PressedPictureShrinksTowardTheCodesPoint) {
    const eng::Size size{200, 100};
    struct Case {
        int code;
        eng::Vec2 offset;
    };
    // The pressed picture has 0.9 of the button's size, so 200 by 100 leaves 20 by 10 to share
    // out. Code 0 centres it with half of each, (10, 5); codes 1 to 8 run clockwise from the top
    // middle to the top-left corner, and unknown codes such as 42 and -1 get the offset of 8.
    const Case cases[] = {{0, {10, 5}}, {1, {10, 10}}, {2, {20, 10}}, {3, {20, 5}},
                          {4, {20, 0}}, {5, {10, 0}},  {6, {0, 0}},   {7, {0, 5}},
                          {8, {0, 10}}, {42, {0, 10}}, {-1, {0, 10}}};
    for (const auto& c : cases) {
        const eng::Vec2 o = OrvikRes::buttonOffset(size, c.code);
        EXPECT_FLOAT_EQ(o.x, c.offset.x) << "code " << c.code;
        EXPECT_FLOAT_EQ(o.y, c.offset.y) << "code " << c.code;
        // The fixed point of the code is where the pressed picture's corresponding point lands.
    }
    // Code 8 keeps the top-left corner: the pressed picture's top edge stays at the button's top.
    const eng::Vec2 o = OrvikRes::buttonOffset(size, 8);
    EXPECT_FLOAT_EQ(o.x, 0);
    EXPECT_FLOAT_EQ(o.y + 0.9f * size.height, size.height);
}

TEST(LabelValue, LeadingZerosByDigitCount) {
    struct Case {
        int value, digits;
        const char* text;
    };
    // The digit count is a minimum, so 100 at two digits stays whole. Padding does not go by
    // printed length: -5 already fills two characters, yet still gets a zero, before its sign.
    // Counts of 0 and 5 give empty text.
    const Case cases[] = {{7, 2, "07"},    {12, 2, "12"},    {5, 3, "005"},     {0, 2, "00"},
                          {100, 2, "100"}, {45, 3, "045"},   {999, 3, "999"},   {3, 4, "0003"},
                          {42, 4, "0042"}, {512, 4, "0512"}, {1234, 4, "1234"}, {-5, 2, "0-5"},
                          {7, 1, "7"},     {7, 0, ""},       {7, 5, ""}};
    for (const auto& c : cases) EXPECT_EQ(GlobalVar::formatWithDigits(c.value, c.digits), c.text) << c.value;
}

TEST(Shuffle, MatchesTheReferencePermutationForAFixedGeneratorState) {
    std::srand(42);
    int a[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    GlobalVar::shuffle(a, 10);
    // This order rests on the C library's rand() sequence for seed 42 as well as on the swaps, so
    // another library or a changed number of draws can alter it.
    EXPECT_EQ(std::vector<int>(a, a + 10), (std::vector<int>{0, 3, 7, 5, 1, 6, 8, 9, 4, 2}));
    // Arrays of fewer than two elements are left alone and draw nothing from the generator.
    std::srand(7);
    const int next = std::rand();
    // Seeding with 7 again replays the sequence, so the last rand() equals next only if neither
    // shuffle drew a number.
    std::srand(7);
    int one[1] = {5};
    GlobalVar::shuffle(one, 1);
    GlobalVar::shuffle(nullptr, 0);
    EXPECT_EQ(one[0], 5);
    EXPECT_EQ(std::rand(), next);
}

TEST(GetRandom, CoversTheClosedRange) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int r = GlobalVar::getRandom(1, 5);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 5);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Placement, AnchorAndChildHelpers) {
    auto parent = eng::Node::create();
    parent->setContentSize({200, 100});
    parent->setPosition(500, 400);
    auto a = eng::Node::create();
    a->setContentSize({40, 20});
    a->setPosition(10, 10);
    GlobalVar::setAnchor(a.get(), {0.5f, 0.5f});  // from (0, 0)
    // The anchor moves by half of 40 by 20, so the position moves by (20, 10) and the node still
    // covers the same area.
    EXPECT_EQ(a->getPosition(), (eng::Vec2{30, 20}));

    auto b = eng::Node::create();
    b->setPosition(5, -5);
    // With true, the position counts from the parent's centre: (100, 50) + (5, -5) = (105, 45).
    GlobalVar::addChildFromParent(b.get(), parent.get(), true);
    EXPECT_EQ(b->getPosition(), (eng::Vec2{105, 45}));

    auto c = eng::Node::create();
    c->setPosition(520, 420);  // in the parent's parent's space
    GlobalVar::addChildFromParent(c.get(), parent.get(), false);
    // The parent's position is taken off and half its size added: 520 - 500 + 100 = 120 and 420 -
    // 400 + 50 = 70.
    EXPECT_EQ(c->getPosition(), (eng::Vec2{120, 70}));

    auto d = eng::Node::create();
    GlobalVar::addChildFromParent(d.get(), parent.get(), 7);
    EXPECT_EQ(d->getLocalZOrder(), 7);
    EXPECT_EQ(d->getPosition(), (eng::Vec2{100, 50}));

    auto e = eng::Node::create();
    e->setPosition(1, 2);
    // Two floats are a further shift from the centre, on top of the node's own position: 100 + 1 +
    // 3 and 50 + 2 + 4.
    GlobalVar::addChildFromParent(e.get(), parent.get(), 3.f, 4.f);
    EXPECT_EQ(e->getPosition(), (eng::Vec2{104, 56}));
    EXPECT_EQ(parent->getChildren().size(), 4u);
}

TEST(LayerCleanup, StopsTheLayerAndItsChildrenButNotGrandchildren) {
    auto layer = eng::Node::create();
    auto child = layer->add(eng::Node::create());
    auto grandchild = child->add(eng::Node::create());
    for (eng::Node* n : {layer.get(), child, grandchild}) {
        // The action repeats forever, so if it is gone afterwards, the cleanup removed it.
        n->runAction(eng::act::forever(eng::act::rotateBy(1, 90)));
        n->schedule([](float) {}, "tick", 0.1f);
    }
    GlobalVar::layerCleanup(layer.get());
    EXPECT_FALSE(layer->isRunningAnyAction());
    EXPECT_FALSE(layer->isScheduled("tick"));
    EXPECT_FALSE(child->isRunningAnyAction());
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_TRUE(grandchild->isRunningAnyAction());
    EXPECT_TRUE(grandchild->isScheduled("tick"));
    eng::ActionManager::instance().update(0.5f);
    EXPECT_GT(grandchild->getRotation(), 0);
}

TEST(Localized, EnglishPrefixGoesBeforeTheLastComponent) {
    GlobalVar::language = Language::English;
    EXPECT_EQ(OrvikRes::localized("Title.png"), "EN_Title.png");
    EXPECT_EQ(OrvikRes::localized("SceneMenu/ButtonKartuLebaran.png"), "SceneMenu/EN_ButtonKartuLebaran.png");
    GlobalVar::language = Language::Indonesian;
    EXPECT_EQ(OrvikRes::localized("DialogExit/ButtonExit.png"), "DialogExit/ButtonExit.png");
}

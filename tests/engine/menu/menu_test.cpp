/*
 * Drives a Menu and its items through the real EventDispatcher, plus a few direct calls on items.
 * The fixture places a button above a listener that claims everything, so "layer" in the log means
 * the menu let a touch through and "clicked" means a press was completed. The tests follow a press
 * from began, through moves on and off the item, to its release, and also check which picture
 * shows, how overlapping items compete, and what a callback may do to its own menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/input/EventDispatcher.h"
#include "eng/menu/Menu.h"
#include "eng/scene/DumpWriter.h"

using namespace eng;

namespace {

// Menus hit-test by content size, so a sized node without any image is enough.
Ref<Node> picture(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// A menu at the origin with one 100 x 50 button centred on (200, 200), over a layer that claims
// whatever reaches it.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.reset();
        root = Node::create();
        input.setRoot(root);
        auto below = TouchListener::create();
        // The menu is added with z 1 and hears first. This handler runs only for touches the menu
        // does not claim.
        below->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("layer");
            return true;
        };
        input.addListener(below, root.get());
        normal = picture(100, 50);
        pressed = picture(100, 50);
        disabled = picture(100, 50);
        item = MenuItemSprite::create(normal, pressed, disabled, [this](MenuItem* it) {
            // The item member is read at click time through this; it is still empty while create()
            // runs.
            log.push_back(it == item.get() ? "clicked" : "clicked another");
        });
        item->setPosition(200, 200);
        menu = Menu::createWithItems(item);
        root->addChild(menu, 1);
    }
    void TearDown() override { input.reset(); }

    EventDispatcher& input = EventDispatcher::instance();
    Ref<Node> root, normal, pressed, disabled;
    Ref<MenuItemSprite> item;
    Ref<Menu> menu;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(MenuTest, PressShowsTheSelectedPictureAndReleaseOnTheItemCallsBack) {
    // The button covers x 150 to 250 and y 175 to 225, so press and release are at two different
    // points inside it.
    input.touchBegan(0, {160, 180});
    EXPECT_TRUE(item->isSelected());
    EXPECT_STREQ(item->shownImage(), "selected");
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Empty for two reasons: the callback waits for the release, and the claimed touch did not go
    // on to the layer.
    EXPECT_TRUE(log.empty());
    input.touchEnded(0, {240, 220});
    EXPECT_EQ(log, Log{"clicked"});
    EXPECT_STREQ(item->shownImage(), "normal");
}

TEST_F(MenuTest, FingerLeavingTheItem) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves;
        Log expected;
    };
    const Case cases[] = {
        {"released off the item", {{300, 200}}, {}},
        {"left and came back", {{300, 200}, {210, 205}}, {"clicked"}},
        {"just past the edge", {{250.5f, 200}}, {}},
        {"on the edge", {{250, 225}}, {"clicked"}},
    };
    // The right edge is x 250 and the bottom or top edge y 225. A finger at (250, 225) still
    // counts as on the item, one at (250.5, 200) does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        input.touchBegan(0, {200, 200});
        for (Vec2 p : c.moves) input.touchMoved(0, p);
        // Must be read before the end, which clears the selection whether or not the item was
        // clicked.
        bool selectedBeforeRelease = item->isSelected();
        input.touchEnded(0, c.moves.back());
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(selectedBeforeRelease, !c.expected.empty());
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, TouchesTheMenuDoesNotClaimReachTheLayer) {
    struct Case {
        const char* what;
        void (*change)(Menu&, MenuItemSprite&);
        Vec2 at;
    };
    const Case cases[] = {
        {"outside every item", [](Menu&, MenuItemSprite&) {}, {400, 400}},
        {"disabled item", [](Menu&, MenuItemSprite& i) { i.setEnabled(false); }, {200, 200}},
        {"hidden item", [](Menu&, MenuItemSprite& i) { i.setVisible(false); }, {200, 200}},
        {"disabled menu", [](Menu& m, MenuItemSprite&) { m.setEnabled(false); }, {200, 200}},
        {"hidden menu", [](Menu& m, MenuItemSprite&) { m.setVisible(false); }, {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Each case changes one thing on the shared menu and item. The four setters at the end of
        // the round undo it, or the next case would pass for the wrong reason.
        c.change(*menu, *item);
        input.touchBegan(0, c.at);
        input.touchEnded(0, c.at);
        EXPECT_EQ(log, Log{"layer"});
        item->setEnabled(true);
        item->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
    }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPictureAndIgnoresActivate) {
    item->setEnabled(false);
    EXPECT_STREQ(item->shownImage(), "disabled");
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // A direct call bypasses the menu's hit test, so the item itself has to refuse while disabled.
    item->activate();
    EXPECT_TRUE(log.empty());
    item->setEnabled(true);
    EXPECT_STREQ(item->shownImage(), "normal");
}

TEST_F(MenuTest, MissingPicturesFallBackToTheNormalOne) {
    auto plain = picture(10, 10);
    // No selected or disabled picture and an empty callback: in either state the normal picture
    // must stay visible, or the item would show nothing.
    auto bare = MenuItemSprite::create(plain, nullptr, nullptr, {});
    bare->selected();
    EXPECT_TRUE(plain->isVisible());
    bare->setEnabled(false);
    EXPECT_TRUE(plain->isVisible());
}

TEST_F(MenuTest, TopmostOfOverlappingItemsWins) {
    Ref<MenuItemSprite> over =
        MenuItemSprite::create(picture(100, 50), nullptr, [this](MenuItem*) { log.push_back("over"); });
    // This one covers x 170 to 270, so (230, 200) lies on both items. Its z of 1 decides, and the
    // lower item must not be clicked as well.
    over->setPosition(220, 200);
    menu->addItem(over, 1);
    input.touchBegan(0, {230, 200});
    input.touchEnded(0, {230, 200});
    EXPECT_EQ(log, Log{"over"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Takes the menu out of the tree and drops the fixture's Ref while the menu is still handling
    // touchEnded, so the dispatch has to survive losing both.
    item->setCallback([this](MenuItem*) {
        menu->removeFromParent();
        menu.reset();
        log.push_back("gone");
    });
    input.touchBegan(0, {200, 200});
    input.touchEnded(0, {200, 200});
    EXPECT_EQ(log, Log{"gone"});
}

TEST_F(MenuTest, ToggleFlipsBeforeCallingBack) {
    auto off = MenuItemSprite::create(picture(60, 60), nullptr, {});
    auto on = MenuItemSprite::create(picture(80, 40), nullptr, {});
    std::vector<size_t> seen;
    // The callback gets the toggle itself, hence the cast. It sees the new index: 1 after the
    // first activate, 0 after the second.
    auto toggle = MenuItemToggle::create(
        [&](MenuItem* it) { seen.push_back(static_cast<MenuItemToggle*>(it)->getSelectedIndex()); }, off, on);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 60));
    toggle->activate();
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    // The content size follows the shown item, from 60 x 60 to 80 x 40, which changes the
    // touchable area too.
    EXPECT_EQ(toggle->getContentSize(), Size(80, 40));
    toggle->activate();
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0}));
    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(seen.size(), 2u);
}

// Turns each described field into "key=value" in the order written. Doubles are cut to whole
// numbers.
struct FieldLog : DumpWriter {
    std::vector<std::string> out;
    void field(std::string_view k, std::string_view v) override {
        out.push_back(std::string(k) + "=" + std::string(v));
    }
    void field(std::string_view k, double v) override {
        out.push_back(std::string(k) + "=" + std::to_string(int(v)));
    }
    void field(std::string_view k, bool v) override {
        out.push_back(std::string(k) + (v ? "=true" : "=false"));
    }
};

TEST_F(MenuTest, DumpShowsTheItemState) {
    // The touch is left open on purpose, as the item is selected only during a press; the reset in
    // TearDown drops it.
    input.touchBegan(0, {200, 200});
    FieldLog w;
    item->describe(w);
    EXPECT_EQ(w.out, (std::vector<std::string>{"enabled=true", "selected=true", "image=selected"}));
}

}  // namespace

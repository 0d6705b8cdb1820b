// The focus that keys and a game controller move: where each key takes it, what a press does, what
// is never focused, carrying a draggable, and the hostile cases (a pointer at the same time, a
// text field, a controller pulled out mid-carry).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director/Director.h"
#include "eng/director/Scene.h"
#include "eng/focus/Focus.h"
#include "eng/harness/Harness.h"
#include "eng/input/EventDispatcher.h"
#include "eng/menu/Menu.h"

using namespace eng;

namespace {

Ref<Node> picture(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// A 1024 x 768 screen: a menu of six 100 x 60 buttons in two rows (top a b c, bottom d e f, 200
// apart), a draggable "ball" its own touch listener moves, and two drop targets "left" and "right"
// on the bottom edge. Everything it hears goes into `log`.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        focus::Navigator::instance().reset();
        scene = Scene::create();
        menu = Menu::create();
        const char* names = "abcdef";
        for (int i = 0; i < 6; ++i) {
            const std::string name(1, names[i]);
            auto item = MenuItemSprite::create(picture(100, 60), nullptr,
                                               [this, name](MenuItem*) { log.push_back("pressed " + name); });
            item->setName(name);
            item->setPosition(312 + 200 * (i % 3), 600 - 200 * (i / 3));
            menu->addItem(item);
            items.push_back(item.get());
        }
        scene->addChild(menu, 1);
        ball = Node::create();
        ball->setName("ball");
        ball->setContentSize({80, 80});
        ball->setAnchorPoint({0.5f, 0.5f});
        ball->setPosition(512, 200);
        scene->addChild(ball);
        for (const char* side : {"left", "right"}) {
            auto t = Node::create();
            t->setName(side);
            t->setContentSize({120, 120});
            t->setAnchorPoint({0.5f, 0.5f});
            t->setPosition(std::string(side) == "left" ? 100 : 924, 80);
            scene->addChild(t);
            drops.push_back(t.get());
        }
        auto touches = TouchListener::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            if (!ball->getBoundingBox().containsPoint(t->getLocation())) return false;
            log.push_back("picked");
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { ball->setPosition(t->getLocation()); };
        touches->onTouchEnded = [this](Touch* t, Event*) {
            const Vec2 p = t->getLocation();
            log.push_back("dropped at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        };
        EventDispatcher::instance().addListener(touches, ball.get());
        h.run(scene);
        h.stepFrames(1);
    }
    void TearDown() override { focus::Navigator::instance().reset(); }

    std::string focused() const {
        Node* n = focus::Navigator::instance().focused();
        return n ? n->getName() : "";
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) h.key(c);
    }
    // Tab until the named thing has the focus (a child looking for it).
    void focusOn(const std::string& name, const char* next = "key tab\n") {
        for (int i = 0; i < 12 && focused() != name; ++i) h.runScript(next);
        ASSERT_EQ(focused(), name);
    }
    void markGame() {
        focus::addTarget(ball.get(), focus::Kind::Drag);
        for (Node* d : drops) focus::addTarget(d, focus::Kind::Drop);
    }

    Harness h{1024, 768};
    Ref<Scene> scene;
    Ref<Menu> menu;
    Ref<Node> ball;
    std::vector<MenuItem*> items;
    std::vector<Node*> drops;
    std::vector<std::string> log;
};

TEST_F(FocusTest, KeysMoveTheFocusToTheNearestButtonThatWayAndTabInReadingOrder) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* focused;
    };
    const Case cases[] = {
        // The first key only shows the focus, on the first button in reading order.
        {"a first key", {KEY_RIGHT}, "a"},
        {"right twice", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, "c"},
        {"past the edge it stays", {KEY_LEFT, KEY_LEFT}, "a"},
        {"down then right", {KEY_DOWN, KEY_DOWN, KEY_RIGHT}, "e"},
        {"tab wraps to the next row", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB}, "d"},
        {"shift+tab wraps to the end", {KEY_BACKTAB, KEY_BACKTAB}, "f"},
        {"up from the bottom row", {KEY_TAB, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_UP}, "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        focus::Navigator::instance().reset();
        h.stepFrames(1);
        for (int k : c.keys) h.key(k);
        EXPECT_EQ(focused(), c.focused);
        EXPECT_TRUE(focus::Navigator::instance().isShown());
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(FocusTest, ReturnAndSpacePressAsAFingerDoesDownWithTheKeyUpWithItsRelease) {
    keys({KEY_ENTER});  // shows the focus, presses nothing
    EXPECT_TRUE(log.empty());
    keys({KEY_RIGHT});
    EventDispatcher::instance().keyPressed(KEY_ENTER);
    EXPECT_TRUE(items[1]->isSelected());  // the pressed look while the key is down
    EXPECT_TRUE(log.empty());
    h.stepFrames(1);
    EventDispatcher::instance().keyReleased(KEY_ENTER);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed b"}));
    keys({KEY_SPACE});
    EXPECT_EQ(log.back(), "pressed b");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(FocusTest, WhatCannotBePressedNeverHasTheFocus) {
    items[0]->setEnabled(false);
    items[1]->setVisible(false);
    items[2]->setScale(0);             // not grown in yet
    items[3]->setPosition(-300, 100);  // off the screen
    keys({KEY_TAB});
    EXPECT_EQ(focused(), "e");
    std::vector<std::string> names;
    for (Node* n : focus::Navigator::instance().candidates()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"e", "f"}));
    menu->setEnabled(false);
    EXPECT_TRUE(focus::Navigator::instance().candidates().empty());
    // With nothing to focus the keys go to the screen's own listeners.
    std::vector<int> heard;
    auto kl = KeyboardListener::create();
    kl->onKeyPressed = [&](int c) { heard.push_back(c); };
    EventDispatcher::instance().addListener(kl, scene.get());
    keys({KEY_ENTER});
    EXPECT_EQ(heard, (std::vector<int>{KEY_ENTER}));
}

TEST_F(FocusTest, ADialogShownKeepsTheFocusInside) {
    auto dialog = Node::create();
    auto ok = picture(200, 80);
    ok->setName("ok");
    ok->setPosition(412, 300);
    dialog->addChild(ok);
    scene->addChild(dialog, 5);
    focus::addTarget(dialog.get(), focus::Kind::Scope);
    focus::addTarget(ok.get());
    keys({KEY_TAB, KEY_TAB, KEY_RIGHT});
    EXPECT_EQ(focused(), "ok");
    dialog->setVisible(false);
    h.stepFrames(1);
    EXPECT_EQ(focused(), "a");  // the dialog gone, the screen's first button
}

TEST_F(FocusTest, ADraggableIsCarriedToTheDropTargetThatWayAndDropped) {
    markGame();
    ASSERT_NO_FATAL_FAILURE(focusOn("ball"));
    keys({KEY_ENTER});
    EXPECT_TRUE(focus::Navigator::instance().isCarrying());
    EXPECT_EQ(log, (std::vector<std::string>{"picked"}));
    keys({KEY_RIGHT});
    EXPECT_EQ(ball->getPosition(), Vec2(924, 80));
    keys({KEY_RIGHT});  // nothing further right: it stays
    EXPECT_EQ(ball->getPosition(), Vec2(924, 80));
    keys({KEY_LEFT});
    EXPECT_EQ(ball->getPosition(), Vec2(100, 80));
    keys({KEY_TAB});  // Tab goes round the drop targets too
    EXPECT_EQ(ball->getPosition(), Vec2(924, 80));
    keys({KEY_ENTER});
    EXPECT_FALSE(focus::Navigator::instance().isCarrying());
    EXPECT_EQ(log.back(), "dropped at 924,80");
}

TEST_F(FocusTest, WithoutDropTargetsTheArrowsCarryByStepsKeptOnTheScreen) {
    focus::addTarget(ball.get(), focus::Kind::Drag);
    ASSERT_NO_FATAL_FAILURE(focusOn("ball"));
    keys({KEY_ENTER, KEY_UP, KEY_UP, KEY_LEFT});
    EXPECT_EQ(ball->getPosition(), Vec2(512 - focus::kCarryStep, 200 + 2 * focus::kCarryStep));
    for (int i = 0; i < 20; ++i) keys({KEY_DOWN});
    EXPECT_EQ(ball->getPosition().y, 0);
}

TEST_F(FocusTest, TheBackKeyOrThePointerPutsWhatIsCarriedBackWhereItWasPickedUp) {
    markGame();
    std::vector<int> heard;
    auto kl = KeyboardListener::create();
    kl->onKeyPressed = [&](int c) { heard.push_back(c); };
    EventDispatcher::instance().addListener(kl, scene.get());
    for (const char* how : {"back key", "pointer"}) {
        SCOPED_TRACE(how);
        ASSERT_NO_FATAL_FAILURE(focusOn("ball"));
        keys({KEY_ENTER, KEY_LEFT});
        ASSERT_TRUE(focus::Navigator::instance().isCarrying());
        if (std::string(how) == "back key") {
            keys({KEY_BACK});
            EXPECT_TRUE(heard.empty());  // the screen did not hear a "back": nothing leaves
            EXPECT_TRUE(focus::Navigator::instance().isShown());
        } else {
            h.tap(900, 700);  // a finger somewhere else takes over
            EXPECT_FALSE(focus::Navigator::instance().isShown());
        }
        EXPECT_FALSE(focus::Navigator::instance().isCarrying());
        EXPECT_EQ(log.back(), "dropped at 512,200");
        EXPECT_FALSE(EventDispatcher::instance().isTouchActive(focus::kTouchId));
    }
}

TEST_F(FocusTest, AFingerDownFirstKeepsTheKeysFromPressing) {
    keys({KEY_TAB});
    EventDispatcher::instance().touchBegan(0, {512, 200});  // on the ball
    keys({KEY_TAB, KEY_ENTER});
    EventDispatcher::instance().touchEnded(0, {512, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"picked", "dropped at 512,200"}));
}

TEST_F(FocusTest, ATextFieldKeepsTheKeys) {
    std::vector<int> typed;
    auto field = KeyboardListener::create();
    field->setSwallowKeys(true);
    field->onKeyPressed = [&](int c) { typed.push_back(c); };
    EventDispatcher::instance().addListener(field, scene.get());
    keys({KEY_TAB, KEY_SPACE, KEY_ENTER});
    EXPECT_EQ(typed, (std::vector<int>{KEY_TAB, KEY_SPACE, KEY_ENTER}));
    EXPECT_FALSE(focus::Navigator::instance().isShown());
    field->setSwallowKeys(false);
    keys({KEY_TAB});
    EXPECT_TRUE(focus::Navigator::instance().isShown());
}

TEST_F(FocusTest, TheRingShowsOnTheNextScreenAtItsFirstThing) {
    keys({KEY_TAB});
    ASSERT_EQ(focused(), "a");
    auto next = Scene::create();
    auto m = Menu::create();
    auto first = MenuItemSprite::create(picture(100, 60), nullptr, nullptr);
    first->setName("later");
    first->setPosition(700, 100);
    auto top = MenuItemSprite::create(picture(100, 60), nullptr, nullptr);
    top->setName("top");
    top->setPosition(100, 700);
    m->addItem(first);
    m->addItem(top);
    next->addChild(m);
    focus::setFirst(first.get());
    Director::instance().replaceScene(next);
    h.stepFrames(2);
    EXPECT_EQ(focused(), "later");
    ASSERT_NE(h.find("focusRing"), nullptr);
    // The ring is drawn: gold around the button's edge, the button's middle untouched.
    const Image img = h.shot();
    auto px = [&](int x, int y) { return img.at(x, 767 - y); };
    EXPECT_GT(px(700 - 50 - 6, 100).r, 120);
    EXPECT_EQ(px(700, 100).r, 0);
}

// The virtual controller through SDL's own controller code: the d-pad and A as the arrows and
// Return, the stick only past its dead zone and once per push, an unplugging mid-carry puts back.
TEST_F(FocusTest, AGameControllerMovesPressesAndCarries) {
    markGame();
    auto errors = h.runScript(
        "unplug\n"       // a pad of an earlier test out first: this one is plugged in afresh
        "pad right\n"    // shows the focus on a
        "pad right\n"    // b
        "stick 0.3 0\n"  // inside the dead zone: nothing
        "wait 0.1\n"
        "stick 0.9 0\n"  // c
        "wait 0.1\n"
        "stick 0.6 0\n"  // still held: no second move
        "wait 0.1\n"
        "stick 0 0\n"
        "wait 0.1\n"
        "pad down\n"  // f
        "pad a\n");
    ASSERT_TRUE(errors.empty()) << errors.front();
    h.stepFrames(1);
    EXPECT_EQ(focused(), "f");
    EXPECT_EQ(log, (std::vector<std::string>{"pressed f"}));
    auto padTrace = h.trace("pad");
    ASSERT_FALSE(padTrace.empty());
    EXPECT_NE(padTrace.front().find("added"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(focusOn("ball", "pad rb\n"));
    h.runScript("pad a\npad left\n");
    ASSERT_TRUE(focus::Navigator::instance().isCarrying());
    EXPECT_EQ(ball->getPosition(), Vec2(100, 80));
    h.runScript("unplug\n");
    h.stepFrames(1);
    EXPECT_FALSE(focus::Navigator::instance().isCarrying());
    EXPECT_EQ(log.back(), "dropped at 512,200");
    EXPECT_NE(h.trace("pad").back().find("removed"), std::string::npos);
    // Plugged in again, it plays on.
    h.runScript("pad b\n");
    h.runScript("pad left\n");
    EXPECT_NE(focused(), "ball");
}

}  // namespace

/*
 * Exercises the routing of touches and keys from the EventDispatcher singleton to listeners
 * attached to scene nodes. The tests build a small tree, attach listeners that log the owner's
 * name, feed raw touch or key calls to the dispatcher and compare the whole log, so a missing
 * call, an extra one and a wrong order all show. A touch is offered from the topmost drawn node
 * down, and what a listener returns from its began handler decides whether it hears the rest.
 * Further cases hide, remove or destroy nodes and change the listener set between or during calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/input/EventDispatcher.h"
#include "eng/scene/Node.h"

using namespace eng;

namespace {

// A root with named children; every listener writes "<name>:<what>" into the log.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dispatcher outlives each test, so a reset on both sides keeps listeners of one test
        // out of the next. The one in TearDown also runs while the fixture that the handlers point
        // at still exists.
        d.reset();
        root = Node::create();
        d.setRoot(root);
    }
    void TearDown() override { d.reset(); }

    Ref<Node> child(Node* parent, const std::string& name, int z = 0) {
        auto n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A touch listener on `owner` that claims when `claim` is true.
    Ref<TouchListener> listen(Node* owner, bool claim, bool swallow = false) {
        auto l = TouchListener::create();
        // Copied by value, so a handler never reaches back to its owner, which some tests destroy.
        // The name must be set before this call; the root has none and logs as ":began".
        std::string name = owner->getName();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        d.addListener(l, owner);
        return l;
    }

    // Began, one move of 5 to the right, and an end at the place of that move, all for touch id 0.
    void tap(Vec2 p = {10, 10}) {
        d.touchBegan(0, p);
        d.touchMoved(0, p + Vec2(5, 0));
        d.touchEnded(0, p + Vec2(5, 0));
    }

    EventDispatcher& d = EventDispatcher::instance();
    Ref<Node> root;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(DispatchTest, TopmostDrawnNodeHearsFirst) {
    auto a = child(root.get(), "a", 0);
    auto a1 = child(a.get(), "a1", 0);  // drawn after its parent
    auto b = child(root.get(), "b", 1);
    auto c = child(root.get(), "c", -1);  // drawn before the root's own content
    auto d2 = child(root.get(), "d", 0);  // same z as a, added later: drawn after a
    // Registered in an order unlike the drawing order, and nobody claims, so the log lists every
    // listener in the order given by the tree. Drawing goes c, root, a, a1, d, b; hearing is the
    // exact reverse.
    for (Node* n : {c.get(), root.get(), a.get(), b.get(), d2.get(), a1.get()}) listen(n, false);
    d.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (Log{"b:began", "d:began", "a1:began", "a:began", ":began", "c:began"}));
}

TEST_F(DispatchTest, ListenersOfOneNodeHearInOrderOfAdding) {
    auto a = child(root.get(), "a");
    auto first = listen(a.get(), false);
    // Both listeners would log "a:began", so the first one gets its own text. Replacing the
    // handler after registration works, as it is looked up when the touch comes.
    first->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("first");
        return false;
    };
    auto second = listen(a.get(), false);
    d.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (Log{"first", "a:began"}));
}

TEST_F(DispatchTest, SwallowingAndClaiming) {
    struct Case {
        const char* what;
        bool topClaims, topSwallows;
        Log expected;
    };
    const Case cases[] = {
        {"claimed and swallowed", true, true, {"top:began", "top:moved", "top:ended"}},
        {"claimed, not swallowed: both claim",
         true,
         false,
         {"top:began", "low:began", "top:moved", "low:moved", "top:ended", "low:ended"}},
        {"not claimed: the swallow flag does not matter",
         false,
         true,
         {"top:began", "low:began", "low:moved", "low:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a fresh tree, or the listeners of the case before would add their lines
        // to the log.
        d.reset();
        root = Node::create();
        d.setRoot(root);
        log.clear();
        auto low = child(root.get(), "low", 0);
        auto top = child(root.get(), "top", 1);
        listen(low.get(), true);
        listen(top.get(), c.topClaims, c.topSwallows);
        tap();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DispatchTest, SkippedOwners) {
    struct Case {
        const char* what;
        // The Refs are passed by reference so that the "destroyed" case can drop the test's own
        // hold on the node.
        void (*change)(Ref<Node>& parent, Ref<Node>& owner);
    };
    const Case cases[] = {
        {"owner invisible", [](Ref<Node>&, Ref<Node>& o) { o->setVisible(false); }},
        {"ancestor invisible", [](Ref<Node>& p, Ref<Node>&) { p->setVisible(false); }},
        {"owner paused", [](Ref<Node>&, Ref<Node>& o) { o->pause(); }},
        {"owner left the tree", [](Ref<Node>&, Ref<Node>& o) { o->removeFromParent(); }},
        {"owner destroyed",
         [](Ref<Node>&, Ref<Node>& o) {
             o->removeFromParent();
             o.reset();
         }},
    };
    // The root lies below every owner and claims. Were an owner not skipped, its swallowing claim
    // would put "owner:" lines in the log and keep the touch from the root.
    listen(root.get(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto parent = child(root.get(), "parent");
        auto owner = child(parent.get(), "owner");
        listen(owner.get(), true, true);
        c.change(parent, owner);
        tap();
        EXPECT_EQ(log, (Log{":began", ":moved", ":ended"}));
        parent->removeFromParent();
    }
    // Parent and owner are locals of the loop, so their last Refs go at the end of each round. The
    // root's listener is the one left.
    EXPECT_EQ(d.listenerCount(), 1u);  // the owners are gone, and so are their listeners
}

TEST_F(DispatchTest, MovesAndEndGoOnlyToTheClaimer) {
    auto low = child(root.get(), "low", 0);
    auto top = child(root.get(), "top", 1);
    listen(low.get(), true);
    listen(top.get(), false);
    tap();
    EXPECT_EQ(log, (Log{"top:began", "low:began", "low:moved", "low:ended"}));
}

TEST_F(DispatchTest, ClaimerKeepsTheTouchAfterItsNodeIsHidden) {
    auto a = child(root.get(), "a");
    listen(a.get(), true);
    d.touchBegan(0, {1, 1});
    // Visibility is asked for when a touch begins, not again for its end.
    a->setVisible(false);
    d.touchEnded(0, {1, 1});
    EXPECT_EQ(log, (Log{"a:began", "a:ended"}));
}

TEST_F(DispatchTest, ClaimerRemovedOrDestroyedMidTouchHearsNothingMore) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "removed from the tree");
        log.clear();
        auto a = child(root.get(), "a");
        listen(a.get(), true);
        d.touchBegan(0, {1, 1});
        a->removeFromParent();
        // Without this the local Ref keeps the node alive outside the tree; with it the node
        // itself is gone. The claim must lapse in both rounds.
        if (destroy) a.reset();
        d.touchMoved(0, {2, 2});
        d.touchEnded(0, {2, 2});
        EXPECT_EQ(log, (Log{"a:began"}));
    }
}

TEST_F(DispatchTest, RemovingAndAddingInsideACallback) {
    auto low = child(root.get(), "low", 0);
    auto mid = child(root.get(), "mid", 1);
    auto top = child(root.get(), "top", 2);
    auto lowListener = listen(low.get(), false);
    listen(mid.get(), false);
    Ref<TouchListener> added;
    auto topListener = listen(top.get(), false);
    // Runs while the dispatcher is walking its listeners. The low one is removed before its turn
    // and must be skipped in this same touch.
    topListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        d.removeListener(lowListener.get());
        if (!added) added = listen(top.get(), false);  // hears from the next touch on
        return false;
    };
    d.touchBegan(0, {1, 1});
    EXPECT_EQ(log, (Log{"top:began", "mid:began"}));
    EXPECT_FALSE(lowListener->isRegistered());
    log.clear();
    // A new id, because touch 0 was never ended. The two "top:began" entries are the original
    // listener and the added one; the guard on added keeps this touch from adding a third.
    d.touchBegan(1, {1, 1});
    EXPECT_EQ(log, (Log{"top:began", "top:began", "mid:began"}));
}

TEST_F(DispatchTest, ClaimerRemovingItselfInItsMoveGetsNoEnd) {
    auto a = child(root.get(), "a");
    auto l = listen(a.get(), true);
    // The handler unregisters its own listener while it runs, so the end that tap() sends next
    // finds no claimer.
    l->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("a:moved");
        d.removeListener(l.get());
    };
    tap();
    EXPECT_EQ(log, (Log{"a:began", "a:moved"}));
}

TEST_F(DispatchTest, TouchLocationsFollowTheFinger) {
    auto a = child(root.get(), "a");
    auto l = listen(a.get(), true);
    std::vector<Vec2> seen;
    l->onTouchEnded = [&](Touch* t, Event*) {
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    d.touchBegan(0, {10, 20});
    d.touchMoved(0, {15, 25});
    d.touchEnded(0, {18, 21});
    // The delta is measured from the previous location, not the start: (18, 21) minus (15, 25) is
    // (3, -4).
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {15, 25}, {18, 21}, {3, -4}}));
}

TEST_F(DispatchTest, DisablingCancelsOpenTouchesAndDropsInput) {
    auto a = child(root.get(), "a");
    listen(a.get(), true);
    d.touchBegan(0, {1, 1});
    // Touch 0 is open here and gets its cancel at once. Touch 1 begins while input is off, so its
    // end after enabling belongs to no claimed touch and logs nothing.
    d.setEnabled(false);
    d.touchMoved(0, {2, 2});
    d.touchBegan(1, {1, 1});
    d.setEnabled(true);
    d.touchEnded(1, {1, 1});
    EXPECT_EQ(log, (Log{"a:began", "a:cancelled"}));
}

TEST_F(DispatchTest, KeysReachEveryListenerTopmostFirst) {
    auto low = child(root.get(), "low", 0);
    auto top = child(root.get(), "top", 1);
    auto hidden = child(root.get(), "hidden", 2);
    hidden->setVisible(false);
    // Key handlers return nothing and so cannot claim: top and low both hear each key. The hidden
    // node is skipped although it would be topmost.
    for (Node* n : {low.get(), top.get(), hidden.get()}) {
        auto k = KeyboardListener::create();
        std::string name = n->getName();
        k->onKeyPressed = [this, name](int code) { log.push_back(name + ":down" + std::to_string(code)); };
        k->onKeyReleased = [this, name](int code) { log.push_back(name + ":up" + std::to_string(code)); };
        d.addListener(k, n);
    }
    d.keyPressed(KEY_BACK);
    d.keyReleased(KEY_BACK);
    EXPECT_EQ(log, (Log{"top:down6", "low:down6", "top:up6", "low:up6"}));
}

TEST_F(DispatchTest, NodeWithoutRefIsRefused) {
    // A node on the stack is not held by any Ref. The dispatcher turns it down quietly, so
    // isRegistered() is the way to notice.
    Node onStack;
    auto l = TouchListener::create();
    d.addListener(l, &onStack);
    EXPECT_FALSE(l->isRegistered());
}

}  // namespace

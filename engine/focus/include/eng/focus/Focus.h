#pragma once
// Playing without a pointer: a visible focus that keys and a game controller move between the
// things a screen lets the child press, and a press that acts as a finger would.
//
// The focus goes to the enabled items of enabled menus by itself; a screen marks its other
// pressable things (sprites its own touch listener hit-tests) with addTarget. A press is a touch at
// the middle of the focused thing: down when the key goes down, up when it comes up, so the screen's
// own touch code answers as it does to a finger. A draggable is picked up with a press, carried by
// the arrows (to the drop target that way, or by steps when the screen marks none) and dropped
// with a press; the back key while carrying puts it down where it was picked up.
//
// Keys (EventListener.h codes): arrows move the focus to the nearest thing that way, Tab and
// Shift+Tab in reading order (top row first, left to right), Return or space press. Keys do
// nothing here while a swallowing keyboard listener (a text field) is live.

#include <functional>
#include <memory>
#include <vector>

#include "eng/core/Math.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/Node.h"

namespace eng::focus {

enum class Kind {
    Press,  // a tap acts on it
    Drag,   // picked up, carried and dropped
    Drop,   // where a carried thing may be dropped
    Scope,  // while shown, only the things inside it can have the focus (a dialog)
};

// Marks a node. `reveal`, when given, brings the node into view when it gets the focus (a map
// that scrolls); without one a thing off the screen cannot get the focus. A node marked again
// takes the new kind. The mark goes with the node.
void addTarget(Node* node, Kind kind = Kind::Press, std::function<void()> reveal = {});
void removeTarget(Node* node);
// The thing that gets the focus first when its screen opens (otherwise the first in reading order).
void setFirst(Node* node);

// The touch id of the presses and carries the focus makes (a finger's or the mouse's are lower).
constexpr int kTouchId = 9;
// How far one arrow carries a draggable when the screen marks no drop targets.
constexpr float kCarryStep = 48;

class Navigator final : public InputFilter {
public:
    // The one navigator, made on first use and never destroyed; it is the dispatcher's filter.
    static Navigator& instance();

    // Once a frame: follows the running scene (the ring goes onto it, the focus to its first
    // thing while keys are in use) and drops a focus that can no longer be pressed.
    void frame();

    bool keyPressed(int code) override;
    bool keyReleased(int code) override;
    void touchBegan(int id) override;

    // The thing with the focus (null: none), whether the focus shows (keys in use), whether a
    // draggable is being carried.
    Node* focused() const { return focused_.lock().get(); }
    bool isShown() const { return shown_; }
    bool isCarrying() const { return carrying_; }
    // What can have the focus now, in reading order.
    std::vector<Node*> candidates() const;
    // Puts back what the keys carry and lets go of a press (a controller unplugged).
    void cancel();
    // Forgets the focus and the keys' use (tests, a new run).
    void reset();

private:
    Navigator();
    void show(Node* root);
    void focus(Node* n);
    void move(Vec2 dir);
    void step(int by);
    void press();
    void release();
    void carryTo(Vec2 p);
    void putBack();
    void endTouch();

    std::weak_ptr<Node> root_;
    std::weak_ptr<Node> focused_;
    std::weak_ptr<Node> ring_;
    bool shown_ = false;
    bool autoFocus_ = false;  // the focus is where we put it, not where the child moved it
    bool pressing_ = false;   // our touch is down for a press (up on the key's release)
    bool carrying_ = false;   // our touch is down carrying a draggable
    int pressKey_ = 0;
    Vec2 touchAt_, pickedAt_;
};

}  // namespace eng::focus

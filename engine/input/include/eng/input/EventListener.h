#pragma once
// Input listeners. Each is attached to a node (EventDispatcher::addListener) and ranks by that
// node's place in the drawing order: the node drawn last (topmost) hears first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/input/Touch.h"

namespace eng {

class Node;

// Key codes handed to keyboard listeners. Escape and the Android back key both arrive as KEY_BACK.
constexpr int KEY_NONE = 0;
constexpr int KEY_BACK = 6;
constexpr int KEY_MENU = 15;
constexpr int KEY_ENTER = 35;
constexpr int KEY_SPACE = 59;
constexpr int KEY_LEFT = 26;
constexpr int KEY_RIGHT = 27;
constexpr int KEY_UP = 28;
constexpr int KEY_DOWN = 29;
constexpr int KEY_TAB = 38;
// Shift+Tab.
constexpr int KEY_BACKTAB = 39;
// Other keys arrive as KEY_OTHER_BASE + the platform's key symbol.
constexpr int KEY_OTHER_BASE = 1000;

class EventListener {
public:
    enum class Type { Touch, Keyboard };
    virtual ~EventListener() = default;

    Type type() const { return type_; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // True from addListener until removal (or the owner's destruction).
    bool isRegistered() const { return registered_; }
    // The node it is attached to, or null once that node is gone.
    Node* getOwner() const { return owner_.lock().get(); }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    std::weak_ptr<Node> owner_;
    uint64_t order_ = 0;
};

// One-by-one touches. onTouchBegan returns true to claim the touch: only claimers hear its moves,
// end or cancel. A swallowing claimer keeps the touch from the listeners behind it.
class TouchListener : public EventListener {
public:
    static std::shared_ptr<TouchListener> create() {
        return std::shared_ptr<TouchListener>(new TouchListener);
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    TouchListener() : EventListener(Type::Touch) {}
    bool swallow_ = false;
};

// Key press and release, and text typed; every live keyboard listener hears every key and every
// text, topmost first. A swallowing one (a text field) keeps the keys from the listeners behind it
// and from the input filter.
class KeyboardListener : public EventListener {
public:
    static std::shared_ptr<KeyboardListener> create() {
        return std::shared_ptr<KeyboardListener>(new KeyboardListener);
    }

    std::function<void(int code)> onKeyPressed;
    std::function<void(int code)> onKeyReleased;
    // Text as the system's keyboard layout and input method made it (UTF-8, one or more
    // characters), while text input is on (Platform::startTextInput).
    std::function<void(const std::string& text)> onTextInput;
    // An input method's text still being composed (empty when the composition ends or is
    // dropped), with the cursor's place in it in characters.
    std::function<void(const std::string& composition, int cursor)> onTextEditing;

    void setSwallowKeys(bool on) { swallow_ = on; }
    bool isSwallowKeys() const { return swallow_; }

private:
    KeyboardListener() : EventListener(Type::Keyboard) {}
    bool swallow_ = false;
};

}  // namespace eng

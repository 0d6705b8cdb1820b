#pragma once
// Routes touches and keys to the listeners of the nodes in the running scene.
//
// Priority follows the scene graph: the listener of the node drawn last hears first; listeners of
// the same node hear in the order they were added. A listener only hears while its node is inside
// the current root (the running scene), visible (with all its ancestors) and not paused; it is
// dropped for good when its node is destroyed. A claimer hears the moves and the end of its touch
// while its node stays inside the root, even if the node is hidden meanwhile. Listeners may be added or
// removed from inside a callback: an added one hears from the next event on, a removed one never hears again.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/input/EventListener.h"
#include "eng/input/Touch.h"

namespace eng {

class Node;

// Sees input before the listeners do (focus moved by keys, say). A key it takes goes no further.
class InputFilter {
public:
    virtual ~InputFilter() = default;
    virtual bool keyPressed(int code) = 0;
    virtual bool keyReleased(int code) = 0;
    // A touch from the platform begins (touches the filter makes itself are not reported).
    virtual void touchBegan(int id) { (void)id; }
};

class EventDispatcher {
public:
    static EventDispatcher& instance();

    // Attaches a listener to a node, which must be held by a Ref (not inside its constructor).
    void addListener(std::shared_ptr<EventListener> listener, Node* owner);
    void removeListener(EventListener* listener);
    void removeAllListeners();
    // Number of live registered listeners (for tests and the dump).
    size_t listenerCount() const;

    // The subtree that receives input: the running scene (the director sets it).
    void setRoot(const std::shared_ptr<Node>& root);
    Node* getRoot() const { return root_.lock().get(); }
    // Disabled: touches and keys are dropped (the director does this during a scene fade).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // --- input from the platform, in design units --------------------------------------------
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    // Ends every touch with a cancel (window lost focus, scene gone).
    void cancelAllTouches();
    void keyPressed(int code);
    void keyReleased(int code);
    void textInput(const std::string& text);
    void textEditing(const std::string& composition, int cursor);
    // Touches made from other input (a key that presses what has the focus): the filter does not
    // hear of them.
    void syntheticTouchBegan(int id, Vec2 p);
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }
    size_t activeTouchCount() const { return touches_.size(); }

    // The one filter (null: none). It hears keys only while no swallowing keyboard listener (a
    // text field) is live. It outlives reset().
    void setFilter(InputFilter* filter) { filter_ = filter; }

    // Forgets everything (tests).
    void reset();

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<std::shared_ptr<TouchListener>> claimers;
    };
    // Live listeners of one type, in hearing order.
    std::vector<std::shared_ptr<EventListener>> ranked(EventListener::Type type);
    void purge();
    bool insideRoot(const Node* n) const;
    void finishTouch(int id, Vec2 p, bool cancelled);
    void beginTouch(int id, Vec2 p);
    void deliverKey(int code, bool pressed);

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::weak_ptr<Node> root_;
    std::map<int, ActiveTouch> touches_;
    bool enabled_ = true;
    uint64_t nextOrder_ = 0;
    InputFilter* filter_ = nullptr;
};

}  // namespace eng

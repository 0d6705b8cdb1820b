#pragma once
// Runs the actions and the scheduled functions of every live node, once per frame.
// Nodes register here when they get their first action or timer and leave when destroyed.
// Work added during an update starts in the next frame; work removed during an update never
// runs again (a stopped action's pending call-back never fires).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Node;
class Action;

class ActionManager {
public:
    static ActionManager& instance();

    void addAction(Node* target, std::shared_ptr<Action> action);
    void removeAction(Node* target, Action* action);
    void removeActionByTag(Node* target, int tag);
    void removeAllActions(Node* target);
    Action* getActionByTag(const Node* target, int tag) const;
    size_t actionCount(const Node* target) const;

    void schedule(Node* target, std::function<void(float)> fn, std::string_view key, float interval,
                  int repeat, float delay);
    void unschedule(Node* target, std::string_view key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, std::string_view key) const;

    // Forgets everything of a node (its destructor calls this).
    void removeTarget(Node* target);

    // One frame: timers first, then actions, each for nodes that are not paused.
    void update(float dt);
    // Paused globally (the director's pause): update does nothing.
    void setPaused(bool paused) { paused_ = paused; }

    // Each update first runs what workers handed to the main thread (eng/core/MainThread.h).

    ActionManager();
    ~ActionManager();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool paused_ = false;
};

}  // namespace eng

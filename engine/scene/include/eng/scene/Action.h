#pragma once
// The base of every timed action. Concrete actions (moves, fades, sequences, eases...) live in the
// action module; the node only needs this interface to run and stop them.

#include <memory>

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called once when the action starts on a target.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called when the action finishes or is stopped; a stopped action must not call back any more.
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another node (used by repeat and by reuse).
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

}  // namespace eng

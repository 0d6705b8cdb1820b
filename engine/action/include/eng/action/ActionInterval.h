#pragma once
// Timed actions: the base every finite action derives from (moves, fades, sequences, eases,
// frame animations, progress bars). Time is kept in seconds since the action started, so a
// composite can hand the unused rest of a frame to whatever follows (no time is lost at the
// joins of a sequence or between the rounds of a repeat).

#include <memory>

#include "eng/scene/Action.h"

namespace eng {

// A point in time this close to an end counts as the end (frame times are floats).
inline constexpr double kActionTimeEpsilon = 1e-6;

class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration);

    // Restarts the clock; subclasses capture their start values here.
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and applies the progress. A step of 0 seconds applies t = 0
    // (the start value); reaching the duration applies exactly t = 1 (the end value).
    void step(float dt) override;
    bool isDone() const override { return done_; }

    // Applies progress t: 0 at the start, 1 at the end. Eases may pass values outside 0..1.
    virtual void update(float t) = 0;

    // Reads the start values now if that has not happened since the start (a spawn reads all its
    // members' at the same moment).
    void prime() { ready(); }

    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    // clone() typed as an interval (composites copy their children with it).
    std::shared_ptr<ActionInterval> cloneInterval() const;

protected:
    // Positions the action `elapsed` seconds after its start. The default turns it into update(t);
    // composites override it to place their children by time without rounding through t.
    virtual void updateElapsed(double elapsed);
    // True once stop() ran (or the action never started): call-backs check it after user code.
    bool stopped() const { return target_ == nullptr; }
    // Reads the start values from the node. Called by ready() on the first update after
    // startWithTarget, so an action queued with runAction starts from the node as it is when it
    // first runs (a setPosition right after runAction is respected).
    virtual void captureStart() {}
    // Leaf updates begin with it: false when stopped; captures the start values once.
    bool ready() {
        if (stopped()) return false;
        if (!captured_) {
            captured_ = true;
            captureStart();
        }
        return true;
    }

    float duration_;
    double elapsed_ = 0;
    bool done_ = false;

private:
    bool captured_ = false;
};

// An action with no duration: it does its work once, on the first update after it starts.
class ActionInstant : public ActionInterval {
public:
    ActionInstant() : ActionInterval(0) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    virtual void execute() = 0;

private:
    bool fired_ = false;
};

}  // namespace eng

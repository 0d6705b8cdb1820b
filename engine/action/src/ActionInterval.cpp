/*
 * Turns frame time into progress: step adds dt to the elapsed time, decides whether the action is
 * done, and hands over to updateElapsed, which here calls update with a fraction of the duration.
 */
#include "eng/action/ActionInterval.h"

#include <algorithm>

namespace eng {

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
    captured_ = false;
}

std::shared_ptr<ActionInterval> ActionInterval::cloneInterval() const {
    return std::static_pointer_cast<ActionInterval>(clone());
}

void ActionInterval::step(float dt) {
    if (done_ || stopped()) return;
    elapsed_ += std::max(0.f, dt);
    // Set before updateElapsed runs, because that function reads done_ to send exactly 1 on the
    // last step.
    if (elapsed_ + kActionTimeEpsilon >= duration_) done_ = true;
    updateElapsed(elapsed_);
}

void ActionInterval::updateElapsed(double elapsed) {
    float t = 1;
    if (!done_ && duration_ > 0) t = static_cast<float>(std::min(1.0, elapsed / duration_));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::update(float) {
    if (fired_ || stopped()) return;
    fired_ = true;
    execute();
}

}  // namespace eng

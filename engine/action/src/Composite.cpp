// Sequence, Spawn, Repeat and RepeatForever. Children are placed by time, so the part of a
// frame left when one child ends goes to the next. After every child update the composite checks
// whether it was stopped meanwhile (a call-back may stop its node's actions or remove the node):
// from then on no child runs, so a stopped sequence's later call-backs never fire.

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/action/Actions.h"

namespace eng {

namespace {
// Later than any child's end, so the final update finishes all remaining children whatever
// rounding did to the float total.
constexpr double kEnd = std::numeric_limits<double>::infinity();

std::vector<Ref<ActionInterval>> withoutNulls(std::vector<Ref<ActionInterval>> v) {
    std::erase_if(v, [](const Ref<ActionInterval>& a) { return !a; });
    return v;
}

// Actions carry run state such as elapsed time, so a cloned composite needs children of its own
// rather than shared ones.
std::vector<Ref<ActionInterval>> cloneAll(const std::vector<Ref<ActionInterval>>& v) {
    std::vector<Ref<ActionInterval>> out;
    out.reserve(v.size());
    for (auto& a : v) out.push_back(a->cloneInterval());
    return out;
}

float totalDuration(const std::vector<Ref<ActionInterval>>& v) {
    double sum = 0;
    for (auto& a : v) sum += a->getDuration();
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<Ref<ActionInterval>>& v) {
    float m = 0;
    for (auto& a : v) m = std::max(m, a->getDuration());
    return m;
}

// Progress of a child of duration d that has run for `time` seconds (time < d here).
float progress(double time, double d) {
    // The zero check avoids a division by zero when an undershooting ease asks for time before a
    // zero-length child.
    return d > 0 ? static_cast<float>(time / d) : 0.f;
}
}  // namespace

// --- Sequence -----------------------------------------------------------------------------------

Sequence::Sequence(std::vector<Ref<ActionInterval>> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    duration_ = totalDuration(actions_);
    double at = 0;
    // Start times are fixed at construction: durations 1, 0.5 and 2 give starts 0, 1 and 1.5.
    for (auto& a : actions_) {
        starts_.push_back(at);
        at += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    advanceTo(t >= 1.f ? kEnd : static_cast<double>(t) * duration_);
}

// When stepped directly, the sequence uses the elapsed seconds as they are, without the loss of
// going through a float fraction as update does.
void Sequence::updateElapsed(double elapsed) {
    advanceTo(done_ ? kEnd : elapsed);
}

// Walks forward from the current child and finishes each one whose end has passed. With children
// of 1 and 2 seconds, time 1.25 completes the first, then starts the second and gives it 0.25 / 2
// = 0.125. Finished children are not revisited, even if an ease moves time backwards.
void Sequence::advanceTo(double time) {
    while (!stopped() && current_ < actions_.size()) {
        auto a = actions_[current_];  // held: a call-back may replace our children
        if (!currentStarted_) {
            // Children start only when their turn comes, after the earlier ones have changed the
            // node. The flag is set first so that a stop() arriving during the start still reaches
            // this child.
            currentStarted_ = true;
            a->startWithTarget(target_);
            if (stopped()) return;
        }
        const double start = starts_[current_];
        const double d = a->getDuration();
        if (time + kActionTimeEpsilon >= start + d) {
            a->update(1);
            // If the call-back stopped us, stop() has already stopped this child and cleared the
            // flag, so neither may be done again here.
            if (stopped()) return;
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Only the first child may see time before its start (an ease that undershoots).
        double into = time - start;
        if (current_ > 0) into = std::max(0.0, into);
        a->update(progress(into, d));
        return;
    }
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        // Cleared before the child's stop(), so a nested stop() does not stop the same child
        // twice.
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

Ref<Action> Sequence::clone() const {
    return create(cloneAll(actions_));
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<Ref<ActionInterval>> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    duration_ = longestDuration(actions_);
    finished_.assign(actions_.size(), 0);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 1);  // not started yet: nothing to stop
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Marked as running just before its start, so a stop() during the start reaches this child
        // but skips those not yet started.
        finished_[i] = 0;
        actions_[i]->startWithTarget(target);
        if (stopped()) return;
    }
}

void Spawn::update(float t) {
    advanceTo(t >= 1.f ? kEnd : static_cast<double>(t) * duration_);
}

void Spawn::updateElapsed(double elapsed) {
    advanceTo(done_ ? kEnd : elapsed);
}

// All members read their start values at the same moment, before any of them changes the node.
void Spawn::captureStart() {
    for (size_t i = 0; i < actions_.size() && !stopped(); ++i) actions_[i]->prime();
}

// Children share one time axis but end separately: with durations 1 and 3, time 1.5 finishes the
// first and gives the second 0.5. A finished child keeps its end state and gets no more updates.
void Spawn::advanceTo(double time) {
    if (!ready()) return;
    for (size_t i = 0; i < actions_.size() && !stopped(); ++i) {
        if (finished_[i]) continue;
        auto a = actions_[i];
        const double d = a->getDuration();
        if (time + kActionTimeEpsilon >= d) {
            a->update(1);
            if (stopped()) return;
            finished_[i] = 1;
            a->stop();
        } else {
            a->update(progress(time, d));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

Ref<Action> Spawn::clone() const {
    return create(cloneAll(actions_));
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat::Repeat(Ref<ActionInterval> inner, int times)
    : ActionInterval(0), inner_(std::move(inner)), times_(inner_ ? std::max(0, times) : 0) {
    // Without an inner action times_ is 0, so the loop in advanceTo never runs and never
    // dereferences inner_.
    duration_ = inner_ ? static_cast<float>(static_cast<double>(inner_->getDuration()) * times_) : 0.f;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::update(float t) {
    advanceTo(t >= 1.f ? kEnd : static_cast<double>(t) * duration_);
}

void Repeat::updateElapsed(double elapsed) {
    advanceTo(done_ ? kEnd : elapsed);
}

// One call may cover several rounds: with an inner action of 0.5 seconds, time 1.2 from the start
// completes two rounds and updates the third with 0.2 / 0.5 = 0.4.
void Repeat::advanceTo(double time) {
    const double d = inner_ ? inner_->getDuration() : 0;
    while (!stopped() && completed_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
            if (stopped()) return;
        }
        // Multiplied afresh from the round count, so rounding errors do not add up over many
        // rounds.
        const double roundStart = d * completed_;
        // For a zero-length inner action this holds on every pass once time reaches 0, so all
        // rounds run in the same call.
        if (time + kActionTimeEpsilon >= roundStart + d) {
            inner_->update(1);
            if (stopped()) return;
            inner_->stop();
            ++completed_;
            innerStarted_ = false;
            continue;
        }
        const double into = time - roundStart;
        inner_->update(progress(completed_ > 0 ? std::max(0.0, into) : into, d));
        return;
    }
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

Ref<Action> Repeat::clone() const {
    return create(inner_ ? inner_->cloneInterval() : nullptr, times_);
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever::RepeatForever(Ref<ActionInterval> inner, Ref<ActionInterval> intro)
    : inner_(std::move(inner)), intro_(std::move(intro)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inIntro_ = intro_ != nullptr;
    if (inIntro_)
        intro_->startWithTarget(target);
    else if (inner_)
        inner_->startWithTarget(target);
}

// Steps the inner action by its own clock instead of mapping a total duration, as there is none.
// An intro runs once first, and its unused time goes to the loop: a 1 second intro that has
// reached 1.1 leaves 0.1.
void RepeatForever::step(float dt) {
    if (stopped() || !inner_) return;
    float left = dt;
    if (inIntro_) {
        intro_->step(dt);
        if (stopped() || !intro_->isDone()) return;
        left = static_cast<float>(std::max(0.0, intro_->getElapsed() - intro_->getDuration()));
        inIntro_ = false;
        intro_->stop();
        inner_->startWithTarget(target_);
        if (stopped()) return;
    }
    inner_->step(left);
    while (!stopped() && inner_->isDone()) {
        // Must be read before startWithTarget, which resets the elapsed time. A 0.5 second round
        // that reached 1.3 leaves 0.8, enough for one more full round and 0.3 of the next.
        const double over = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length round runs once per frame; a timed one takes the rest of this frame.
        if (stopped() || inner_->getDuration() <= kActionTimeEpsilon) return;
        inner_->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    if (target_) {
        if (inIntro_)
            intro_->stop();
        else if (inner_)
            inner_->stop();
    }
    Action::stop();
}

Ref<Action> RepeatForever::clone() const {
    return create(inner_ ? inner_->cloneInterval() : nullptr, intro_ ? intro_->cloneInterval() : nullptr);
}

namespace act::detail {
// Puts one-off actions in front of a loop by building a new RepeatForever around the same inner
// action. A single intro action is used directly, without a Sequence around it; an empty intro
// returns the loop itself.
Ref<RepeatForever> introThenForever(std::vector<Ref<ActionInterval>> intro, Ref<RepeatForever> loop) {
    if (!loop) return nullptr;
    if (intro.empty()) return loop;
    Ref<ActionInterval> head = intro.size() == 1 ? intro[0] : Sequence::create(std::move(intro));
    return RepeatForever::create(loop->inner(), std::move(head));
}
}  // namespace act::detail

}  // namespace eng

/*
 * Computes the easing curves and applies them to an inner action. ActionEase takes its duration
 * from the inner action and forwards start, capture and stop to it. Progress goes through ease
 * straight into the inner update, so the inner action's own clock is not stepped.
 */
#include "eng/action/Ease.h"

#include <cmath>

#include "eng/core/Math.h"

namespace eng {

namespace ease {

float backIn(float t) {
    const float s = kBackOvershoot;
    // Dips below 0 before rising: t = 0.5 gives about -0.088.
    return t * t * ((s + 1) * t - s);
}

float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float sineIn(float t) {
    return 1 - std::cos(t * kPi * 0.5f);
}
float sineOut(float t) {
    return std::sin(t * kPi * 0.5f);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float elasticOut(float t, float period) {
    // The decay is still 2^-10 at t = 1, so the ends are returned directly.
    if (t <= 0 || t >= 1) return t;
    if (period <= 0) period = 0.3f;
    const float s = period / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float bounceOut(float t) {
    // Four parabolas that meet at 1; the second has its low point, 0.75, at t = 1.5 / 2.75.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
    // Each half runs a whole curve at double speed and half height, meeting at 0.5.
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

}  // namespace ease

ActionEase::ActionEase(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.f), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::captureStart() {
    if (inner_) inner_->prime();
}

void ActionEase::update(float t) {
    if (!ready() || !inner_) return;
    // The ends are passed through as they are, so the eased action lands exactly on its end value.
    inner_->update(t == 1.f || t == 0.f ? t : ease(t));
}

void ActionEase::stop() {
    if (target_ && inner_) inner_->stop();
    ActionInterval::stop();
}

}  // namespace eng

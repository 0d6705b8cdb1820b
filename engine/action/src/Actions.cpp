/*
 * Applies actions to their target node, either once through execute or repeatedly through update
 * with a progress value. The captureStart methods read the node's state, and update interpolates
 * from it, so the capture has to come first. MoveTo, JumpTo, ScaleTo and RotateTo switch to the
 * stored end value at t == 1, so rounding cannot leave them slightly off.
 */
#include "eng/action/Actions.h"

#include <algorithm>
#include <cmath>

namespace eng {

// --- instants -----------------------------------------------------------------------------------

void Place::execute() {
    target_->setPosition(pos_);
}
void Show::execute() {
    target_->setVisible(true);
}
void Hide::execute() {
    target_->setVisible(false);
}
void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}

void CallFunc::execute() {
    if (!fn_) return;
    auto fn = fn_;  // the call may stop and drop this action
    fn();
}

void CallFuncN::execute() {
    if (!fn_) return;
    auto fn = fn_;
    fn(target_);
}

void RemoveSelf::execute() {
    // Keep the node alive until we are out of removeFromParent (its parent may hold the last
    // reference).
    auto keep = target_->weak_from_this().lock();
    target_->removeFromParent(cleanup_);
}

// --- motion -------------------------------------------------------------------------------------

void MoveBy::captureStart() {
    // origin_ stays fixed for the run, start_ shifts with outside movement, and previous_ is the
    // position we last wrote.
    start_ = origin_ = previous_ = target_->getPosition();
}

Vec2 MoveBy::positionAt(float t) const {
    return start_ + delta_ * t;
}

void MoveBy::update(float t) {
    if (!ready()) return;
    // Whatever moved the node since our last step (a touch, another move) shifts our path too.
    start_ += target_->getPosition() - previous_;
    previous_ = positionAt(t);
    target_->setPosition(previous_);
}

void MoveTo::captureStart() {
    MoveBy::captureStart();
    delta_ = end_ - origin_;
}

Vec2 MoveTo::positionAt(float t) const {
    // start_ - origin_ is the total outside shift: with origin 0, end 100 and a push of 5, the
    // node lands on 105.
    if (t == 1.f) return end_ + (start_ - origin_);
    return MoveBy::positionAt(t);
}

Vec2 JumpBy::positionAt(float t) const {
    // With 2 jumps, t = 0.25 gives frac 0.5 and a hop of the full height. At t = 1 fmod gives 0,
    // so the node lands.
    float frac = jumps_ > 0 ? std::fmod(t * static_cast<float>(jumps_), 1.f) : 0.f;
    // An undershooting ease sends negative t and fmod keeps the sign; without the wrap the hop
    // would point the wrong way.
    if (frac < 0) frac += 1;
    float hop = height_ * 4 * frac * (1 - frac);
    return start_ + Vec2{delta_.x * t, delta_.y * t + hop};
}

void JumpTo::captureStart() {
    JumpBy::captureStart();
    delta_ = end_ - origin_;
}

Vec2 JumpTo::positionAt(float t) const {
    if (t == 1.f) return end_ + (start_ - origin_);
    return JumpBy::positionAt(t);
}

// --- scale, rotation, opacity, colour -----------------------------------------------------------

void ScaleTo::captureStart() {
    startX_ = target_->getScaleX();
    startY_ = target_->getScaleY();
}

void ScaleTo::update(float t) {
    if (!ready()) return;
    if (t == 1.f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

void ScaleBy::captureStart() {
    ScaleTo::captureStart();
    endX_ = startX_ * kx_;
    endY_ = startY_ * ky_;
}

void RotateTo::captureStart() {
    start_ = std::fmod(target_->getRotation(), 360.f);
    end_ = std::fmod(to_, 360.f);
    diff_ = end_ - start_;
    // Takes the shorter way round: from 350 to 10 the difference -340 becomes 20.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!ready()) return;
    target_->setRotation(t == 1.f ? end_ : start_ + diff_ * t);
}

void RotateBy::captureStart() {
    start_ = target_->getRotation();
}

void RotateBy::update(float t) {
    if (!ready()) return;
    target_->setRotation(start_ + by_ * t);
}

FadeTo::FadeTo(float seconds, int opacity) : ActionInterval(seconds), to_(std::clamp(opacity, 0, 255)) {}

void FadeTo::captureStart() {
    from_ = target_->getOpacity();
}

static uint8_t lerpByte(int from, int to, float t) {
    // An overshooting ease can push the value outside 0..255, where the cast to a byte would wrap.
    long v = std::lround(static_cast<float>(from) + static_cast<float>(to - from) * t);
    return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}

void FadeTo::update(float t) {
    if (!ready()) return;
    target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::captureStart() {
    from_ = target_->getColor();
}

void TintTo::update(float t) {
    if (!ready()) return;
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

}  // namespace eng

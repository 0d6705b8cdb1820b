/*
 * Plays a list of sprite frames over time. An Animation holds the frames, the delay of each and
 * the loop count; an Animate is the timed action that turns elapsed time into a frame index and
 * sets that frame on its target. Frame names are resolved when they are added, so playing needs no
 * lookup. Clones share the Animation, while the index last shown belongs to one Animate.
 */
#include "eng/sprite/Animate.h"

#include <cmath>

#include "eng/core/Files.h"
#include "eng/sprite/Sprite.h"
#include "eng/sprite/SpriteFrameCache.h"

namespace eng {

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit, int loops) {
    auto a = std::make_shared<Animation>();
    a->frames_ = std::move(frames);
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

Ref<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                               int loops) {
    auto a = create({}, delayPerUnit, loops);
    for (auto& n : names) a->addSpriteFrameWithName(n);
    return a;
}

void Animation::addSpriteFrame(Ref<SpriteFrame> frame) {
    if (frame) frames_.push_back(std::move(frame));
}

void Animation::addSpriteFrameWithName(std::string_view name) {
    auto f = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!f) {
        AssetCheck::missing("frame", name);
        return;
    }
    frames_.push_back(std::move(f));
}

// A loop count of 0 or less counts as one: 4 frames at 0.1 with loops 0 last 0.4. updateElapsed()
// applies the same rule.
float Animation::getDuration() const {
    return float(frames_.size()) * delay_ * float(std::max(loops_, 1));
}

Ref<Animate> Animate::create(Ref<Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// The base is initialised first, so the duration is read before the pointer is moved into
// animation_.
Animate::Animate(Ref<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    // No index equals SIZE_MAX, so a restart sets its first frame even if that was the last one
    // shown.
    shown_ = SIZE_MAX;
    ActionInterval::startWithTarget(target);
}

void Animate::update(float t) {
    updateElapsed(double(t) * double(duration_));
}

void Animate::updateElapsed(double elapsed) {
    if (!animation_ || animation_->getFrames().empty()) return;
    const size_t n = animation_->getFrames().size();
    const size_t total = n * size_t(std::max(animation_->getLoops(), 1));
    const double delay = animation_->getDelayPerUnit();
    // With 3 frames, delay 0.5 and 2 loops, 1.7 gives unit 3, which is frame 0 of the second loop.
    // At 3.0 the unit is 6 and is cut to 5, so the run ends on the last frame instead of wrapping
    // to the first.
    size_t unit = delay > 0 ? size_t(std::max(0.0, std::floor(elapsed / delay + kActionTimeEpsilon))) : total;
    if (unit >= total) unit = total - 1;
    show(unit % n);
}

void Animate::show(size_t index) {
    if (index == shown_) return;
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    sprite->setSpriteFrame(animation_->getFrames()[index]);
    shown_ = index;
}

std::shared_ptr<Action> Animate::clone() const {
    auto a = create(animation_);
    a->setTag(getTag());
    return a;
}

}  // namespace eng

#pragma once
// Frame animations: a list of pictures shown one after another on a sprite.

#include <string>
#include <vector>

#include "eng/action/ActionInterval.h"
#include "eng/sprite/SpriteFrame.h"

namespace eng {

class Animation {
public:
    // delayPerUnit: seconds each frame is shown; loops: how many times the list is played.
    static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames = {}, float delayPerUnit = 0.1f,
                                 int loops = 1);
    // Frames looked up in the frame cache; missing names are reported and skipped.
    static Ref<Animation> createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                               int loops = 1);

    void addSpriteFrame(Ref<SpriteFrame> frame);
    // Looks the frame up in the frame cache; a missing one is reported and skipped.
    void addSpriteFrameWithName(std::string_view name);
    float getDelayPerUnit() const { return delay_; }
    int getLoops() const { return loops_; }
    const std::vector<Ref<SpriteFrame>>& getFrames() const { return frames_; }
    // Frames x delay x loops.
    float getDuration() const;

private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    int loops_ = 1;
};

// Shows the animation's frames on the target sprite, frame i during [i, i + 1) x delay of each
// loop. When it ends the last frame stays (nothing is restored).
class Animate : public ActionInterval {
public:
    static Ref<Animate> create(Ref<Animation> animation);
    explicit Animate(Ref<Animation> animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
    const Ref<Animation>& getAnimation() const { return animation_; }

protected:
    void updateElapsed(double elapsed) override;

private:
    void show(size_t index);
    Ref<Animation> animation_;
    size_t shown_ = SIZE_MAX;
};

namespace act {
// Builder in the style of the other actions.
inline Ref<Animate> animate(Ref<Animation> animation) {
    return Animate::create(std::move(animation));
}
}  // namespace act

}  // namespace eng

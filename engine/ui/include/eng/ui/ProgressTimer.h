#pragma once
// A progress bar: a sprite's picture revealed by percentage. The shown part grows from the
// midpoint along the axes whose change rate is 1 (an axis with rate 0 is always shown whole):
// midpoint (0, 0) with rate (1, 0) fills from the left, (0, 0) with (0, 1) from the bottom.
// The picture is cut at whole pixels of the original picture, also for trimmed frames.

#include "eng/action/ActionInterval.h"
#include "eng/scene/Node.h"
#include "eng/sprite/Sprite.h"

namespace eng {

enum class ProgressType : uint8_t { Bar };

class ProgressTimer : public Node {
public:
    // Shows nothing until the percentage rises above 0; the content size is the sprite's.
    static Ref<ProgressTimer> create(Ref<Sprite> sprite);

    void setType(ProgressType t) { type_ = t; }
    ProgressType getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    // Point (fractions of the picture) the shown part grows away from.
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    // Per axis: 1 when that axis follows the percentage, 0 when it is shown whole.
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return rate_; }
    void setSprite(Ref<Sprite> sprite);
    const Ref<Sprite>& getSprite() const { return sprite_; }

    // The shown part of the picture in node space (before intersecting with a trimmed frame).
    Rect shownRect() const;

    const char* typeName() const override { return "ProgressTimer"; }
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

private:
    Ref<Sprite> sprite_;
    ProgressType type_ = ProgressType::Bar;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

// Moves a progress bar's percentage from its value at start to `percent`.
class ProgressTo : public ActionInterval {
public:
    ProgressTo(float seconds, float percent) : ActionInterval(seconds), to_(percent) {}
    static Ref<ProgressTo> create(float seconds, float percent) {
        return std::make_shared<ProgressTo>(seconds, percent);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, to_); }

protected:
    float to_;
    float from_ = 0;
    ProgressTimer* bar_ = nullptr;
};

// Moves a progress bar's percentage from `from` to `to`, whatever it was before.
class ProgressFromTo final : public ProgressTo {
public:
    ProgressFromTo(float seconds, float from, float to) : ProgressTo(seconds, to), start_(from) {}
    static Ref<ProgressFromTo> create(float seconds, float from, float to) {
        return std::make_shared<ProgressFromTo>(seconds, from, to);
    }
    void startWithTarget(Node* target) override;
    Ref<Action> clone() const override { return create(duration_, start_, to_); }

private:
    float start_;
};

namespace act {
inline Ref<ProgressTo> progressTo(float s, float percent) {
    return ProgressTo::create(s, percent);
}
inline Ref<ProgressFromTo> progressFromTo(float s, float from, float to) {
    return ProgressFromTo::create(s, from, to);
}
}  // namespace act

}  // namespace eng

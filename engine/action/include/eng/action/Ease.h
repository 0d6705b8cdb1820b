#pragma once
// Easing: the curves as plain functions of t in 0..1, and actions that run another action
// along a curve. Every curve maps 0 to 0 and 1 to 1, and an eased action still ends exactly on
// its end value.

#include <memory>

#include "eng/action/ActionInterval.h"

namespace eng {

namespace ease {
// Overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;

float backIn(float t);
float backOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// Decaying oscillation around 1; `period` is the length of one swing (0.3 is the usual).
float elasticOut(float t, float period = 0.3f);
float bounceOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
}  // namespace ease

// Runs an inner action with its progress mapped through a curve.
class ActionEase : public ActionInterval {
public:
    explicit ActionEase(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The curve.
    virtual float ease(float t) const = 0;
    const std::shared_ptr<ActionInterval>& inner() const { return inner_; }

protected:
    void captureStart() override;
    std::shared_ptr<ActionInterval> inner_;
};

// An ease whose curve is a plain function.
template <class Self, float (*Curve)(float)>
class CurveEase : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<Self> create(std::shared_ptr<ActionInterval> inner) {
        return std::make_shared<Self>(std::move(inner));
    }
    float ease(float t) const override { return Curve(t); }
    std::shared_ptr<Action> clone() const override {
        return std::make_shared<Self>(inner_ ? inner_->cloneInterval() : nullptr);
    }
};

class EaseBackIn final : public CurveEase<EaseBackIn, ease::backIn> {
public:
    using CurveEase::CurveEase;
};
class EaseBackOut final : public CurveEase<EaseBackOut, ease::backOut> {
public:
    using CurveEase::CurveEase;
};
class EaseSineIn final : public CurveEase<EaseSineIn, ease::sineIn> {
public:
    using CurveEase::CurveEase;
};
class EaseSineOut final : public CurveEase<EaseSineOut, ease::sineOut> {
public:
    using CurveEase::CurveEase;
};
class EaseSineInOut final : public CurveEase<EaseSineInOut, ease::sineInOut> {
public:
    using CurveEase::CurveEase;
};
class EaseBounceOut final : public CurveEase<EaseBounceOut, ease::bounceOut> {
public:
    using CurveEase::CurveEase;
};
class EaseBounceInOut final : public CurveEase<EaseBounceInOut, ease::bounceInOut> {
public:
    using CurveEase::CurveEase;
};

class EaseElasticOut final : public ActionEase {
public:
    EaseElasticOut(std::shared_ptr<ActionInterval> inner, float period = 0.3f)
        : ActionEase(std::move(inner)), period_(period) {}
    static std::shared_ptr<EaseElasticOut> create(std::shared_ptr<ActionInterval> inner,
                                                  float period = 0.3f) {
        return std::make_shared<EaseElasticOut>(std::move(inner), period);
    }
    float ease(float t) const override { return ease::elasticOut(t, period_); }
    std::shared_ptr<Action> clone() const override {
        return create(inner_ ? inner_->cloneInterval() : nullptr, period_);
    }
    float period() const { return period_; }

private:
    float period_;
};

}  // namespace eng

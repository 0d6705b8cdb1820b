#pragma once
// The timed actions scenes run on their nodes, and short builders for them in eng::act:
//
//     layer->runAction(act::seq(act::delay(0.3f), act::call([this] { playClosing(); })));
//
// Every action reads its start values from the node at its first frame (inside a sequence: when
// it is reached), so a node may be set up right after runAction. "To" actions end exactly on
// their target value; "By" actions are relative to the start value. Moves and jumps add to
// whatever else moves the node while they run (another move, or setPosition from a touch), so
// simultaneous motions combine. Stopping an action (stopAllActions, removing the node with
// cleanup, destroying it) means none of its pending call-backs ever fires.

#include <concepts>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "eng/action/ActionInterval.h"
#include "eng/action/Ease.h"
#include "eng/core/Math.h"
#include "eng/scene/Node.h"

namespace eng {

// --- waiting and instants -----------------------------------------------------------------------

class DelayTime final : public ActionInterval {
public:
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}
    static Ref<DelayTime> create(float seconds) { return std::make_shared<DelayTime>(seconds); }
    void update(float) override {}
    Ref<Action> clone() const override { return create(duration_); }
};

class Place final : public ActionInstant {
public:
    explicit Place(Vec2 p) : pos_(p) {}
    static Ref<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    Ref<Action> clone() const override { return create(pos_); }

protected:
    void execute() override;

private:
    Vec2 pos_;
};

class Show final : public ActionInstant {
public:
    static Ref<Show> create() { return std::make_shared<Show>(); }
    Ref<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

class Hide final : public ActionInstant {
public:
    static Ref<Hide> create() { return std::make_shared<Hide>(); }
    Ref<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

class ToggleVisibility final : public ActionInstant {
public:
    static Ref<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    Ref<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

// Calls a function once, when the action is reached; never after the action was stopped.
class CallFunc final : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static Ref<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    Ref<Action> clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

// Like CallFunc, with the node the action runs on.
class CallFuncN final : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    static Ref<CallFuncN> create(std::function<void(Node*)> fn) {
        return std::make_shared<CallFuncN>(std::move(fn));
    }
    Ref<Action> clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

// Removes the node from its parent; with cleanup (the default) its actions stop, so nothing
// after it in a sequence runs.
class RemoveSelf final : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static Ref<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    Ref<Action> clone() const override { return create(cleanup_); }

protected:
    void execute() override;

private:
    bool cleanup_;
};

// --- motion -------------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    MoveBy(float seconds, Vec2 delta) : ActionInterval(seconds), delta_(delta) {}
    static Ref<MoveBy> create(float seconds, Vec2 delta) { return std::make_shared<MoveBy>(seconds, delta); }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, delta_); }

protected:
    // The position at t given the (drift-corrected) start.
    virtual Vec2 positionAt(float t) const;
    Vec2 delta_;
    Vec2 start_;     // start position plus whatever moved the node meanwhile
    Vec2 origin_;    // start position as captured
    Vec2 previous_;  // the position this action set last
};

class MoveTo final : public MoveBy {
public:
    MoveTo(float seconds, Vec2 end) : MoveBy(seconds, {}), end_(end) {}
    static Ref<MoveTo> create(float seconds, Vec2 end) { return std::make_shared<MoveTo>(seconds, end); }
    void captureStart() override;
    Ref<Action> clone() const override { return create(duration_, end_); }

protected:
    Vec2 positionAt(float t) const override;

private:
    Vec2 end_;
};

// Hops along a straight line: each of `jumps` hops is a parabola of `height` (negative: downwards).
class JumpBy : public MoveBy {
public:
    JumpBy(float seconds, Vec2 delta, float height, int jumps)
        : MoveBy(seconds, delta), height_(height), jumps_(jumps) {}
    static Ref<JumpBy> create(float seconds, Vec2 delta, float height, int jumps) {
        return std::make_shared<JumpBy>(seconds, delta, height, jumps);
    }
    Ref<Action> clone() const override { return create(duration_, delta_, height_, jumps_); }

protected:
    Vec2 positionAt(float t) const override;
    float height_;
    int jumps_;
};

class JumpTo final : public JumpBy {
public:
    JumpTo(float seconds, Vec2 end, float height, int jumps)
        : JumpBy(seconds, {}, height, jumps), end_(end) {}
    static Ref<JumpTo> create(float seconds, Vec2 end, float height, int jumps) {
        return std::make_shared<JumpTo>(seconds, end, height, jumps);
    }
    void captureStart() override;
    Ref<Action> clone() const override { return create(duration_, end_, height_, jumps_); }

protected:
    Vec2 positionAt(float t) const override;

private:
    Vec2 end_;
};

// --- scale, rotation, opacity, colour -----------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float seconds, float sx, float sy) : ActionInterval(seconds), endX_(sx), endY_(sy) {}
    static Ref<ScaleTo> create(float seconds, float s) { return std::make_shared<ScaleTo>(seconds, s, s); }
    static Ref<ScaleTo> create(float seconds, float sx, float sy) {
        return std::make_shared<ScaleTo>(seconds, sx, sy);
    }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, endX_, endY_); }

protected:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Multiplies the scale at start by (kx, ky).
class ScaleBy final : public ScaleTo {
public:
    ScaleBy(float seconds, float kx, float ky) : ScaleTo(seconds, kx, ky), kx_(kx), ky_(ky) {}
    static Ref<ScaleBy> create(float seconds, float k) { return std::make_shared<ScaleBy>(seconds, k, k); }
    static Ref<ScaleBy> create(float seconds, float kx, float ky) {
        return std::make_shared<ScaleBy>(seconds, kx, ky);
    }
    void captureStart() override;
    Ref<Action> clone() const override { return create(duration_, kx_, ky_); }

private:
    float kx_, ky_;
};

// Turns the short way to an angle (degrees, clockwise) and ends exactly on it, reduced into
// (-360, 360) as the rotation is at the start.
class RotateTo final : public ActionInterval {
public:
    RotateTo(float seconds, float degrees) : ActionInterval(seconds), to_(degrees) {}
    static Ref<RotateTo> create(float seconds, float degrees) {
        return std::make_shared<RotateTo>(seconds, degrees);
    }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, to_); }

private:
    float to_;
    float start_ = 0, diff_ = 0, end_ = 0;
};

class RotateBy final : public ActionInterval {
public:
    RotateBy(float seconds, float degrees) : ActionInterval(seconds), by_(degrees) {}
    static Ref<RotateBy> create(float seconds, float degrees) {
        return std::make_shared<RotateBy>(seconds, degrees);
    }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, by_); }

private:
    float by_;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    FadeTo(float seconds, int opacity);
    static Ref<FadeTo> create(float seconds, int opacity) {
        return std::make_shared<FadeTo>(seconds, opacity);
    }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, to_); }

protected:
    int to_;
    int from_ = 255;
};

// Fades from the opacity at start to 255.
class FadeIn final : public FadeTo {
public:
    explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
    static Ref<FadeIn> create(float seconds) { return std::make_shared<FadeIn>(seconds); }
    Ref<Action> clone() const override { return create(duration_); }
};

// Fades from the opacity at start to 0.
class FadeOut final : public FadeTo {
public:
    explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
    static Ref<FadeOut> create(float seconds) { return std::make_shared<FadeOut>(seconds); }
    Ref<Action> clone() const override { return create(duration_); }
};

class TintTo final : public ActionInterval {
public:
    TintTo(float seconds, Color3B to) : ActionInterval(seconds), to_(to) {}
    static Ref<TintTo> create(float seconds, Color3B to) { return std::make_shared<TintTo>(seconds, to); }
    void captureStart() override;
    void update(float t) override;
    Ref<Action> clone() const override { return create(duration_, to_); }

private:
    Color3B to_;
    Color3B from_;
};

// --- composition --------------------------------------------------------------------------------

// Runs its actions one after another; the time left over when one ends goes to the next.
class Sequence final : public ActionInterval {
public:
    explicit Sequence(std::vector<Ref<ActionInterval>> actions);
    static Ref<Sequence> create(std::vector<Ref<ActionInterval>> actions) {
        return std::make_shared<Sequence>(std::move(actions));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ref<Action> clone() const override;
    size_t size() const { return actions_.size(); }

protected:
    void updateElapsed(double elapsed) override;

private:
    void advanceTo(double time);
    std::vector<Ref<ActionInterval>> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest, the shorter ones hold their end.
class Spawn final : public ActionInterval {
public:
    explicit Spawn(std::vector<Ref<ActionInterval>> actions);
    static Ref<Spawn> create(std::vector<Ref<ActionInterval>> actions) {
        return std::make_shared<Spawn>(std::move(actions));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ref<Action> clone() const override;

protected:
    void captureStart() override;
    void updateElapsed(double elapsed) override;

private:
    void advanceTo(double time);
    std::vector<Ref<ActionInterval>> actions_;
    std::vector<char> finished_;
};

// Runs an action `times` times in a row, restarting it each round (so "By" actions accumulate).
class Repeat final : public ActionInterval {
public:
    Repeat(Ref<ActionInterval> inner, int times);
    static Ref<Repeat> create(Ref<ActionInterval> inner, int times) {
        return std::make_shared<Repeat>(std::move(inner), times);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ref<Action> clone() const override;

protected:
    void updateElapsed(double elapsed) override;

private:
    void advanceTo(double time);
    Ref<ActionInterval> inner_;
    int times_;
    int completed_ = 0;
    bool innerStarted_ = false;
};

// Repeats an action until stopped, optionally after an intro that runs once. The time left over
// at the end of a round starts the next one; a zero-length action runs once per frame.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(Ref<ActionInterval> inner, Ref<ActionInterval> intro = nullptr);
    static Ref<RepeatForever> create(Ref<ActionInterval> inner, Ref<ActionInterval> intro = nullptr) {
        return std::make_shared<RepeatForever>(std::move(inner), std::move(intro));
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ref<Action> clone() const override;
    const Ref<ActionInterval>& inner() const { return inner_; }

private:
    bool stopped() const { return target_ == nullptr; }
    Ref<ActionInterval> inner_;
    Ref<ActionInterval> intro_;
    bool inIntro_ = false;
};

// --- builders -----------------------------------------------------------------------------------

namespace act {

namespace detail {
template <class A>
inline constexpr bool isForever = std::is_convertible_v<A, Ref<RepeatForever>>;
template <class A>
inline constexpr bool isInterval = std::is_convertible_v<A, Ref<ActionInterval>>;
Ref<RepeatForever> introThenForever(std::vector<Ref<ActionInterval>> intro, Ref<RepeatForever> loop);
}  // namespace detail

// A sequence of the actions. When the last one is forever(...), the result is that endless
// repeat preceded by the others (and cannot be nested further).
template <class... A>
auto seq(A... actions) {
    static_assert(sizeof...(A) > 0, "seq needs at least one action");
    using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
    if constexpr (detail::isForever<Last>) {
        static_assert((0 + ... + (detail::isForever<A> ? 1 : 0)) == 1, "only the last action may be endless");
        std::vector<Ref<Action>> all{Ref<Action>(std::move(actions))...};
        std::vector<Ref<ActionInterval>> intro;
        for (size_t i = 0; i + 1 < all.size(); ++i)
            intro.push_back(std::static_pointer_cast<ActionInterval>(all[i]));
        return detail::introThenForever(std::move(intro),
                                        std::static_pointer_cast<RepeatForever>(all.back()));
    } else {
        static_assert((detail::isInterval<A> && ...), "seq takes timed actions");
        return Sequence::create({Ref<ActionInterval>(std::move(actions))...});
    }
}

// The actions run together.
template <class... A>
requires(detail::isInterval<A>&&...) Ref<Spawn> spawn(A... actions) {
    return Spawn::create({Ref<ActionInterval>(std::move(actions))...});
}

inline Ref<DelayTime> delay(float s) {
    return DelayTime::create(s);
}
inline Ref<CallFunc> call(std::function<void()> fn) {
    return CallFunc::create(std::move(fn));
}
inline Ref<CallFuncN> callN(std::function<void(Node*)> fn) {
    return CallFuncN::create(std::move(fn));
}
inline Ref<MoveTo> moveTo(float s, Vec2 p) {
    return MoveTo::create(s, p);
}
inline Ref<MoveBy> moveBy(float s, Vec2 d) {
    return MoveBy::create(s, d);
}
inline Ref<ScaleTo> scaleTo(float s, float k) {
    return ScaleTo::create(s, k);
}
inline Ref<ScaleTo> scaleTo(float s, float kx, float ky) {
    return ScaleTo::create(s, kx, ky);
}
inline Ref<ScaleBy> scaleBy(float s, float k) {
    return ScaleBy::create(s, k);
}
inline Ref<ScaleBy> scaleBy(float s, float kx, float ky) {
    return ScaleBy::create(s, kx, ky);
}
inline Ref<RotateTo> rotateTo(float s, float deg) {
    return RotateTo::create(s, deg);
}
inline Ref<RotateBy> rotateBy(float s, float deg) {
    return RotateBy::create(s, deg);
}
inline Ref<FadeIn> fadeIn(float s) {
    return FadeIn::create(s);
}
inline Ref<FadeOut> fadeOut(float s) {
    return FadeOut::create(s);
}
inline Ref<FadeTo> fadeTo(float s, int opacity) {
    return FadeTo::create(s, opacity);
}
inline Ref<TintTo> tintTo(float s, Color3B c) {
    return TintTo::create(s, c);
}
inline Ref<TintTo> tintTo(float s, int r, int g, int b) {
    auto ch = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return TintTo::create(s, Color3B{ch(r), ch(g), ch(b)});
}
inline Ref<JumpTo> jumpTo(float s, Vec2 p, float height, int jumps) {
    return JumpTo::create(s, p, height, jumps);
}
inline Ref<JumpBy> jumpBy(float s, Vec2 d, float height, int jumps) {
    return JumpBy::create(s, d, height, jumps);
}
inline Ref<Place> place(Vec2 p) {
    return Place::create(p);
}
inline Ref<Show> show() {
    return Show::create();
}
inline Ref<Hide> hide() {
    return Hide::create();
}
inline Ref<ToggleVisibility> toggle() {
    return ToggleVisibility::create();
}
inline Ref<RemoveSelf> removeSelf(bool cleanup = true) {
    return RemoveSelf::create(cleanup);
}
inline Ref<Repeat> repeat(Ref<ActionInterval> a, int times) {
    return Repeat::create(std::move(a), times);
}
inline Ref<RepeatForever> forever(Ref<ActionInterval> a) {
    return RepeatForever::create(std::move(a));
}

inline Ref<EaseBackOut> backOut(Ref<ActionInterval> a) {
    return EaseBackOut::create(std::move(a));
}
inline Ref<EaseBackIn> backIn(Ref<ActionInterval> a) {
    return EaseBackIn::create(std::move(a));
}
inline Ref<EaseSineIn> sineIn(Ref<ActionInterval> a) {
    return EaseSineIn::create(std::move(a));
}
inline Ref<EaseSineOut> sineOut(Ref<ActionInterval> a) {
    return EaseSineOut::create(std::move(a));
}
inline Ref<EaseSineInOut> sineInOut(Ref<ActionInterval> a) {
    return EaseSineInOut::create(std::move(a));
}
inline Ref<EaseElasticOut> elasticOut(Ref<ActionInterval> a, float period = 0.3f) {
    return EaseElasticOut::create(std::move(a), period);
}
inline Ref<EaseBounceOut> bounceOut(Ref<ActionInterval> a) {
    return EaseBounceOut::create(std::move(a));
}
inline Ref<EaseBounceInOut> bounceInOut(Ref<ActionInterval> a) {
    return EaseBounceInOut::create(std::move(a));
}

}  // namespace act
}  // namespace eng

/*
 * Draws the part of a sprite's picture that a percentage uncovers, and animates that percentage
 * over time. The percentage, midpoint and change rate give a shown rectangle, which drawing cuts
 * against the frame's trimmed area and maps back to texture pixels. The actions only move the
 * percentage, so the next draw picks up the change.
 */
#include "eng/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "eng/render/Renderer.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

namespace eng {

namespace {
uint8_t mul(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(unsigned(a) * b / 255);
}

// The shown interval [start, start + length] of one axis of length `size`, on whole units.
std::pair<float, float> shownSpan(float size, float mid, float rate, float fraction) {
    // Rate 0 keeps the axis at full length, rate 1 scales it by the fraction. With size 200, mid
    // 0.5, rate 1 and fraction 0.25, length is 50 and the span is 75 to 125.
    const float length = size * ((1 - rate) + rate * fraction);
    const float start = mid * (size - length);
    const float a = std::round(start), b = std::round(start + length);
    // Rounding can pass a fractional size (10.5 becomes 11), so the ends are clamped afterwards.
    return {std::clamp(a, 0.f, size), std::clamp(b, 0.f, size)};
}
}  // namespace

Ref<ProgressTimer> ProgressTimer::create(Ref<Sprite> sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setAnchorPoint({0.5f, 0.5f});
    p->setSprite(std::move(sprite));
    return p;
}

void ProgressTimer::setSprite(Ref<Sprite> sprite) {
    sprite_ = std::move(sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    rate_ = {std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f)};
}

Rect ProgressTimer::shownRect() const {
    const Size s = getContentSize();
    const float f = percent_ / 100.f;
    const auto [x0, x1] = shownSpan(s.width, midpoint_.x, rate_.x, f);
    const auto [y0, y1] = shownSpan(s.height, midpoint_.y, rate_.y, f);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(RenderContext& ctx) {
    if (!sprite_ || ctx.opacity == 0) return;
    const Ref<SpriteFrame>& frame = sprite_->getSpriteFrame();
    if (!frame) return;
    const Texture* tex = frame->texture(ctx.renderer);
    if (!tex) return;

    // The frame's stored part in node space, mirrored like the sprite draws it.
    const bool fx = sprite_->isFlippedX(), fy = sprite_->isFlippedY();
    Rect trim = frame->trimmedRect();
    const Size full = frame->originalSize();
    // Mirrors within the untrimmed size: a trim of 10 to 40 in a width of 100 becomes 60 to 90.
    if (fx) trim.origin.x = full.width - trim.maxX();
    if (fy) trim.origin.y = full.height - trim.maxY();

    const Rect shown = shownRect();
    const float x0 = std::max(shown.minX(), trim.minX()), x1 = std::min(shown.maxX(), trim.maxX());
    const float y0 = std::max(shown.minY(), trim.minY()), y1 = std::min(shown.maxY(), trim.maxY());
    if (x1 <= x0 || y1 <= y0) return;

    // The same part in the stored picture's upright pixels (origin top-left, y down).
    const float u0 = fx ? trim.maxX() - x1 : x0 - trim.minX();
    const float v0 = fy ? y0 - trim.minY() : trim.maxY() - y1;
    const float du = x1 - x0, dv = y1 - y0;
    const Rect r = frame->textureRect();
    Rect src;
    if (!frame->isRotated()) {
        src = {r.origin.x + u0, r.origin.y + v0, du, dv};
    } else {
        // Stored turned clockwise: upright (u, v) lies at atlas (x + h - v, y + u).
        src = {r.origin.x + (r.size.height - (v0 + dv)), r.origin.y + u0, du, dv};
    }
    // The sprite is not drawn itself, so its colour and opacity are multiplied in here.
    const Color3B sc = sprite_->getColor();
    const Color4B tint{mul(ctx.color.r, sc.r), mul(ctx.color.g, sc.g), mul(ctx.color.b, sc.b),
                       mul(ctx.opacity, sprite_->getOpacity())};
    ctx.renderer.drawTexture(*tex, src, frame->isRotated(), Rect(x0, y0, du, dv), ctx.transform, tint,
                             sprite_->getBlendMode(), fx, fy);
}

void ProgressTimer::describe(DumpWriter& w) const {
    if (sprite_) w.field("frame", sprite_->frameName());
    w.field("percentage", double(percent_));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A target of another type leaves this null, and update() then does nothing.
    bar_ = dynamic_cast<ProgressTimer*>(target);
    from_ = bar_ ? bar_->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    // Going from 20 to 80, t = 0.5 sets 50; the setter clamps values outside 0 to 100.
    if (bar_ && !stopped()) bar_->setPercentage(from_ + (to_ - from_) * t);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which sets from_ to the bar's current percentage.
    from_ = start_;
}

}  // namespace eng

/*
 * Draws two kinds of coloured rectangle, one in a single colour and one blended between two. Both
 * cover the node's content size, take colour and opacity from the render context, and submit
 * nothing when invisible or without area.
 */
#include "eng/ui/LayerColor.h"

#include "eng/scene/RenderContext.h"
#include "eng/ui/LayerGradient.h"

namespace eng {

namespace {
uint8_t mul(uint8_t a, uint8_t b) {
    // Scales one channel by another with 255 as one; the division truncates, so 128 * 128 / 255
    // gives 64.
    return static_cast<uint8_t>(unsigned(a) * b / 255);
}
}  // namespace

Ref<LayerColor> LayerColor::create(Color4B colour, float width, float height) {
    auto l = std::make_shared<LayerColor>();
    l->setColor({colour.r, colour.g, colour.b});
    l->setOpacity(colour.a);
    l->setContentSize({width, height});
    return l;
}

void LayerColor::draw(RenderContext& ctx) {
    const Size s = getContentSize();
    if (ctx.opacity == 0 || s.width <= 0 || s.height <= 0) return;
    ctx.renderer.fillRect(Rect({0, 0}, s), ctx.transform,
                          {ctx.color.r, ctx.color.g, ctx.color.b, ctx.opacity}, blend_);
}

Ref<LayerGradient> LayerGradient::create(Color4B left, Color4B right) {
    return create(left, right, {});
}

Ref<LayerGradient> LayerGradient::create(Color4B left, Color4B right, Size size) {
    auto l = std::make_shared<LayerGradient>();
    l->left_ = left;
    l->right_ = right;
    l->setContentSize(size);
    return l;
}

void LayerGradient::draw(RenderContext& ctx) {
    const Size s = getContentSize();
    if (ctx.opacity == 0 || s.width <= 0 || s.height <= 0) return;
    // The end colours belong to the layer, so the context only tints them: alpha 200 under opacity
    // 128 becomes 100.
    auto shade = [&](Color4B c) {
        return Color4B{mul(c.r, ctx.color.r), mul(c.g, ctx.color.g), mul(c.b, ctx.color.b),
                       mul(c.a, ctx.opacity)};
    };
    ctx.renderer.fillGradient(Rect({0, 0}, s), ctx.transform, shade(left_), shade(right_));
}

}  // namespace eng

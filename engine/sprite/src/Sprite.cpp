#include "eng/sprite/Sprite.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "eng/core/Files.h"
#include "eng/render/Png.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/SpriteFrameCache.h"

namespace eng {

namespace {

// Whole-file pictures, shared while some sprite shows them.
Ref<SpriteFrame> fileFrame(std::string_view file) {
    // Weak entries, so the cache does not keep a picture alive; an expired entry stays until its
    // file is loaded again.
    static std::unordered_map<std::string, std::weak_ptr<SpriteFrame>> cache;
    static std::mutex mutex;
    std::string key(file);
    {
        // The mutex covers the map alone and is not held while the file is read and decoded.
        std::lock_guard lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end())
            if (auto f = it->second.lock()) return f;
    }
    const std::string full = Files::fullPath(key);
    auto image = full.empty() ? std::nullopt : loadPngFile(full);
    if (!image) return nullptr;
    // Pixels kept only until the texture is made; the file gives them again if needed.
    auto frame = SpriteFrame::createWithImage(
        key, std::make_shared<FramePicture>(std::make_shared<const Image>(std::move(*image)), full));
    std::lock_guard lock(mutex);
    cache[key] = frame;
    return frame;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Ref<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Ref<Sprite> Sprite::createWithSpriteFrameName(std::string_view name) {
    auto s = create();
    s->initWithSpriteFrameName(name);
    return s;
}

Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
    auto s = create();
    s->initWithSpriteFrame(std::move(frame));
    return s;
}

Ref<Sprite> Sprite::create(std::string_view file) {
    auto s = create();
    s->initWithFile(file);
    return s;
}

bool Sprite::initWithSpriteFrameName(std::string_view name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        AssetCheck::missing("frame", name);
        // Clears an earlier frame, so a sprite initialised again does not go on showing its old
        // picture.
        initWithSpriteFrame(nullptr);
        return false;
    }
    return initWithSpriteFrame(std::move(frame));
}

bool Sprite::initWithFile(std::string_view file) {
    auto frame = fileFrame(file);
    if (!frame) {
        AssetCheck::missing("file", file);
        initWithSpriteFrame(nullptr);
        return false;
    }
    return initWithSpriteFrame(std::move(frame));
}

bool Sprite::initWithSpriteFrame(Ref<SpriteFrame> frame) {
    // Only initialising resets the flips; setSpriteFrame() keeps them, so a flipped sprite stays
    // flipped while an Animate changes its frames.
    flipX_ = flipY_ = false;
    const bool ok = frame != nullptr;
    setSpriteFrame(std::move(frame));
    return ok;
}

void Sprite::setSpriteFrame(Ref<SpriteFrame> frame) {
    frame_ = std::move(frame);
    frameName_ = frame_ ? frame_->name() : std::string();
    // The untrimmed size, so animation frames trimmed differently but drawn on equal canvases keep
    // the same box and do not jitter.
    setContentSize(frame_ ? frame_->originalSize() : Size());
}

void Sprite::draw(RenderContext& ctx) {
    if (!frame_ || ctx.opacity == 0) return;
    const Texture* tex = frame_->texture(ctx.renderer);
    if (!tex) return;
    Rect dst = frame_->trimmedRect();
    const Size full = frame_->originalSize();
    // Flipping mirrors the whole original picture, so the trimmed part moves to the other side.
    if (flipX_) dst.origin.x = full.width - dst.maxX();
    if (flipY_) dst.origin.y = full.height - dst.maxY();
    const Color4B tint{ctx.color.r, ctx.color.g, ctx.color.b, ctx.opacity};
    const Rect& src = frame_->textureRect();
    // Parts land on exactly the whole picture's pixels only when it is copied one to one.
    if (hidden_.empty() || frame_->isRotated() || flipX_ || flipY_ || src.size != dst.size ||
        !ctx.renderer.isOneToOne(ctx.transform)) {
        ctx.renderer.drawTexture(*tex, src, frame_->isRotated(), dst, ctx.transform, tint, blend_, flipX_,
                                 flipY_);
        return;
    }
    // Bands between the hidden rectangles' lower and upper edges; in each band, the stretches
    // between the rectangles that span it. Each strip is drawn from the texels it covers in the
    // whole picture (texture rows run downwards).
    auto strip = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        const Rect from(src.origin.x + (x0 - dst.minX()), src.origin.y + (dst.maxY() - y1), x1 - x0, y1 - y0);
        ctx.renderer.drawTexture(*tex, from, false, Rect(x0, y0, x1 - x0, y1 - y0), ctx.transform, tint,
                                 blend_);
    };
    std::vector<float> edges{dst.minY(), dst.maxY()};
    for (const Rect& h : hidden_)
        for (float y : {h.minY(), h.maxY()})
            if (y > dst.minY() && y < dst.maxY()) edges.push_back(y);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const float y0 = edges[i], y1 = edges[i + 1];
        spans.clear();
        for (const Rect& h : hidden_)
            if (h.size.width > 0 && h.minY() <= y0 && h.maxY() >= y1) spans.emplace_back(h.minX(), h.maxX());
        std::sort(spans.begin(), spans.end());
        float x = dst.minX();
        for (const auto& [a, b] : spans) {
            strip(x, y0, std::min(a, dst.maxX()), y1);
            x = std::max(x, b);
        }
        strip(x, y0, dst.maxX(), y1);
    }
}

void Sprite::describe(DumpWriter& w) const {
    w.field("frame", std::string_view(frameName_));
}

}  // namespace eng

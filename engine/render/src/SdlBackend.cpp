// The SDL backend: one renderer class over SDL_Renderer, used both on a window and on an
// offscreen surface (software renderer). The only place in this module that talks to SDL_render.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "eng/core/Log.h"
#include "eng/core/MemoryUse.h"
#include "eng/render/RenderDevice.h"

namespace eng {

namespace {

// Textures and targets are stored premultiplied-over-transparent in the framebuffer; SDL's
// blend equation on straight-alpha sources then yields premultiplied results, undone on read-back.
void unpremultiply(Image& image) {
    // Works in place on four bytes per pixel with alpha last, so the image must hold RGBA in
    // memory order.
    uint8_t* p = image.pixels.data();
    const size_t n = image.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Divides by alpha with rounding: a stored 64 at alpha 128 becomes (16320 + 64) / 128 =
        // 128. The cap is needed because additive drawing raises colour without raising alpha, so
        // a channel can exceed its alpha.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255u, (p[k] * 255u + a / 2) / a));
    }
}

// Needed for clear colours: SDL_RenderClear writes the colour as it is, without the blend step
// that multiplies drawn sources by their alpha. A channel of 200 at alpha 128 becomes (25600 +
// 127) / 255 = 100.
Color4B premultiplied(Color4B c) {
    auto m = [&](uint8_t v) { return static_cast<uint8_t>((unsigned(v) * c.a + 127) / 255); };
    return {m(c.r), m(c.g), m(c.b), c.a};
}

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, bool opaque, std::weak_ptr<void> alive)
        : tex(t), opaque(opaque), w_(w), h_(h), alive_(std::move(alive)) {
        memory::add(memory::Kind::Textures, bytes());
    }
    ~SdlTexture() override {
        memory::add(memory::Kind::Textures, -bytes());
        // The renderer frees its textures itself when it goes first.
        if (!alive_.expired()) SDL_DestroyTexture(tex);
    }
    int width() const override { return w_; }
    int height() const override { return h_; }

    SDL_Texture* tex;
    // Taken on the creator's word. Translucent pixels uploaded into a texture marked opaque would
    // overwrite the background, since normal untinted copies of it skip blending.
    const bool opaque;
    // State last set on the SDL texture, to skip redundant calls.
    Color4B mod{255, 255, 255, 255};
    // These must match the real SDL state from the start, which is why createEmptyTexture sets
    // both on the new texture. The white mod above matches SDL's own default.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;

private:
    int w_, h_;
    std::weak_ptr<void> alive_;
    std::int64_t bytes() const { return std::int64_t(w_) * h_ * 4; }
};

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* r) : r_(r), alive_(std::make_shared<int>(0)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) {
            snap_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            // Our images are RGBA in memory (ABGR8888); a GPU renderer that stores that order
            // natively takes the pixels as they are, without a converted copy of every atlas. The
            // software renderer keeps ARGB: its blits onto the ARGB target are fastest from ARGB.
            for (Uint32 i = 0; !snap_ && i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) nativeRgba_ = true;
        }
    }
    ~SdlRenderer() override {
        // The token must expire before SDL_DestroyRenderer, which frees the renderer's textures.
        // Texture objects that outlive this point, such as those cached in the base class, then
        // leave their SDL handle alone instead of freeing it twice.
        alive_.reset();
        SDL_DestroyRenderer(r_);
    }

    SDL_Renderer* sdl() const { return r_; }

    void setMapping(float scale, Vec2 offset, int pixelWidth, int pixelHeight) {
        toPixels_ = {scale, 0, 0, -scale, offset.x, float(pixelHeight) - offset.y};
        bounds_ = {0, 0, pixelWidth, pixelHeight};
    }
    const Affine& mapping() const { return toPixels_; }

    void resetFrameState() {
        clips_.clear();
        clipEmpty_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        drawCalls_ = 0;
        filled_ = 0;
    }
    // Saved around a render target.
    struct State {
        Affine toPixels;
        SDL_Rect bounds;
        std::vector<SDL_Rect> clips;
        bool clipEmpty;
    };
    State saveState() const { return {toPixels_, bounds_, clips_, clipEmpty_}; }
    void restoreState(const State& s) {
        toPixels_ = s.toPixels;
        bounds_ = s.bounds;
        clips_ = s.clips;
        clipEmpty_ = s.clipEmpty;
        applyClip();
    }
    void clearClips() {
        clips_.clear();
        clipEmpty_ = false;
        applyClip();
    }
    size_t drawCalls() const { return drawCalls_; }
    double pixelsFilled() const { return filled_; }

    std::shared_ptr<Texture> createTexture(const Image& image) override {
        if (image.empty()) return nullptr;
        auto t = createEmptyTexture(image.width, image.height, image.isOpaque());
        if (t) uploadRows(*t, image, 0, image.height);
        return t;
    }

    // The pixels are undefined until uploadRows fills them. Returns null for an empty size or when
    // SDL refuses the texture.
    std::shared_ptr<Texture> createEmptyTexture(int w, int h, bool solid) override {
        if (w <= 0 || h <= 0) return nullptr;
        SDL_Texture* t =
            SDL_CreateTexture(r_, nativeRgba_ ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            ENG_LOGE("texture %dx%d: %s", w, h, SDL_GetError());
            return nullptr;
        }
        // A solid texture starts without blending. The same value goes into the mirror below, so
        // the first draw does not set it again.
        const SDL_BlendMode blend = solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        auto out = std::make_shared<SdlTexture>(t, w, h, solid, alive_);
        out->blend = blend;
        return out;
    }

    void uploadRows(Texture& texture, const Image& image, int y, int rows) override {
        auto& t = static_cast<SdlTexture&>(texture);
        // Trims the rows to what both image and texture hold: y 96 with 16 rows of a 100-row image
        // leaves 4. A negative y would enlarge this result, but the next line rejects it along
        // with mismatched widths, and nothing is uploaded.
        rows = std::min(rows, std::min(image.height, t.height()) - y);
        if (y < 0 || rows <= 0 || image.width != t.width()) return;
        const SDL_Rect area{0, y, image.width, rows};
        const uint8_t* from = image.pixels.data() + size_t(y) * size_t(image.width) * 4;
        if (nativeRgba_) {
            SDL_UpdateTexture(t.tex, &area, from, image.width * 4);
            return;
        }
        // The texture is ARGB here, so the rows are swizzled into a reusable buffer first.
        // SDL_UpdateTexture copies the pixels, so the buffer is free again right after the call.
        upload_.resize(size_t(image.width) * size_t(rows) * 4);
        SDL_ConvertPixels(image.width, rows, SDL_PIXELFORMAT_ABGR8888, from, image.width * 4,
                          SDL_PIXELFORMAT_ARGB8888, upload_.data(), image.width * 4);
        SDL_UpdateTexture(t.tex, &area, upload_.data(), image.width * 4);
        // Swapping with an empty vector gives the memory back, which resize would not do. A 1024
        // by 1024 upload is exactly 4 MiB and is kept; one more row releases it.
        if (upload_.size() > (size_t{4} << 20)) std::vector<uint8_t>().swap(upload_);  // no big scratch kept
    }

    bool isOneToOne(const Affine& transform) const override {
        const Affine p = toPixels_ * transform;
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        return p.a == 1 && p.b == 0 && p.c == 0 && p.d == -1 && whole(p.tx) && whole(p.ty);
    }

    PixelOrder textureOrder() const override { return nativeRgba_ ? PixelOrder::Rgba : PixelOrder::Bgra; }

    bool updateTexture(Texture& texture, int x, int y, int w, int h, const uint8_t* pixels,
                       int pitch) override {
        auto& t = static_cast<SdlTexture&>(texture);
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t.width() || y + h > t.height()) return false;
        const SDL_Rect area{x, y, w, h};
        return SDL_UpdateTexture(t.tex, &area, pixels, pitch) == 0;
    }

    void drawTexture(const Texture& texture, const Rect& src, bool srcRotated, const Rect& dst,
                     const Affine& transform, Color4B tint, BlendMode blend, bool flipX,
                     bool flipY) override {
        if (clipEmpty_ || tint.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
        auto& t = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
        const Affine p = toPixels_ * transform;
        const Vec2 p0 = p.apply(dst.origin);
        const Vec2 ex = p.applyVector({dst.size.width, 0});
        const Vec2 ey = p.applyVector({0, dst.size.height});
        const SDL_Rect s =
            srcRotated
                ? SDL_Rect{int(src.origin.x), int(src.origin.y), int(src.size.height), int(src.size.width)}
                : SDL_Rect{int(src.origin.x), int(src.origin.y), int(src.size.width), int(src.size.height)};
        const float lx = ex.length(), ly = ey.length();
        const float eps = 1e-4f * (lx + ly);

        if (!srcRotated && std::fabs(ex.y) <= eps && std::fabs(ey.x) <= eps) {
            // Axis-aligned: a plain copy, mirrored by flips or negative scales.
            const SDL_FRect d{std::min(p0.x, p0.x + ex.x), std::min(p0.y, p0.y + ey.y), std::fabs(ex.x),
                              std::fabs(ey.y)};
            setTextureState(t, tint, blend, scaled(s, d.w, d.h));
            copy(t, s, d, 0, flipX != (ex.x < 0), flipY != (ey.y > 0));
            return;
        }
        const float dot = ex.x * ey.x + ex.y * ey.y;
        if (std::fabs(dot) <= 1e-4f * lx * ly) {
            // A rotated rectangle (possibly mirrored): one rotated copy about its centre.
            const float cross = ex.x * ey.y - ex.y * ey.x;
            bool fy = flipY;
            if (cross > 0) fy = !fy;  // the quad's y axis points the other way: mirrored
            const double theta = std::atan2(ex.y, ex.x) * 180.0 / M_PI;
            // Quarter turns of an unscaled picture land on whole pixels; any other angle samples
            // between texels.
            const double quarter = theta / 90.0;
            const bool square = std::fabs(quarter - std::round(quarter)) < 1e-4;
            // A free turn leaves the picture's edges partly covering pixels: even an opaque
            // picture blends there.
            setTextureState(t, tint, blend, !square || scaled(s, srcRotated ? ly : lx, srcRotated ? lx : ly),
                            !square);
            const Vec2 c = p0 + (ex + ey) * 0.5f;
            if (!srcRotated)
                copy(t, s, {c.x - lx * 0.5f, c.y - ly * 0.5f, lx, ly}, theta, flipX, fy);
            else  // stored turned clockwise: its x axis is the picture's up, its y axis the picture's x
                copy(t, s, {c.x - ly * 0.5f, c.y - lx * 0.5f, ly, lx}, theta - 90.0, fy, flipX);
            return;
        }
        // Truly skewed: two textured triangles.
        setTextureState(t, {255, 255, 255, 255}, blend, true, tint.a < 255);
        const float iw = 1.f / float(t.width()), ih = 1.f / float(t.height());
        const float w = src.size.width, h = src.size.height;
        auto uvOf = [&](float u, float v) {  // upright picture pixel -> normalised texture coordinate
            if (flipX) u = w - u;
            if (flipY) v = h - v;
            if (!srcRotated) return SDL_FPoint{(src.origin.x + u) * iw, (src.origin.y + v) * ih};
            return SDL_FPoint{(src.origin.x + h - v) * iw, (src.origin.y + u) * ih};
        };
        const SDL_Color col{tint.r, tint.g, tint.b, tint.a};
        const Vec2 p1 = p0 + ex, p2 = p0 + ey, p3 = p0 + ex + ey;
        SDL_Vertex v[4] = {{{p0.x, p0.y}, col, uvOf(0, h)},
                           {{p1.x, p1.y}, col, uvOf(w, h)},
                           {{p2.x, p2.y}, col, uvOf(0, 0)},
                           {{p3.x, p3.y}, col, uvOf(w, 0)}};
        static const int idx[6] = {0, 1, 2, 1, 3, 2};
        ++drawCalls_;
        filled_ += std::fabs(double(ex.x) * ey.y - double(ex.y) * ey.x);
        SDL_RenderGeometry(r_, t.tex, v, 4, idx, 6);
    }

    void fillRect(const Rect& dst, const Affine& transform, Color4B colour, BlendMode blend) override {
        if (clipEmpty_ || colour.a == 0) return;
        const Affine p = toPixels_ * transform;
        const Vec2 p0 = p.apply(dst.origin);
        const Vec2 ex = p.applyVector({dst.size.width, 0});
        const Vec2 ey = p.applyVector({0, dst.size.height});
        const float eps = 1e-4f * (ex.length() + ey.length());
        setDrawState(colour, blend);
        ++drawCalls_;
        if (std::fabs(ex.y) <= eps && std::fabs(ey.x) <= eps) {
            const SDL_FRect d{std::min(p0.x, p0.x + ex.x), std::min(p0.y, p0.y + ey.y), std::fabs(ex.x),
                              std::fabs(ey.y)};
            const SDL_FRect e = snap_ ? snapped(d) : d;
            if (e.w > 0 && e.h > 0) {
                countBox(e.x, e.y, e.x + e.w, e.y + e.h);
                SDL_RenderFillRectF(r_, &e);
            }
            return;
        }
        quad(p0, ex, ey, colour, colour);
    }

    void fillGradient(const Rect& dst, const Affine& transform, Color4B left, Color4B right) override {
        if (clipEmpty_ || (left.a == 0 && right.a == 0)) return;
        const Affine p = toPixels_ * transform;
        // Only the blend mode matters to this draw, as the vertices carry the colours. Keeping the
        // draw colour at white lets successive gradients skip the colour call.
        setDrawState({255, 255, 255, 255}, BlendMode::Normal);
        ++drawCalls_;
        quad(p.apply(dst.origin), p.applyVector({dst.size.width, 0}), p.applyVector({0, dst.size.height}),
             left, right);
    }

    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t count,
                       BlendMode blend) override {
        if (clipEmpty_ || count < 3) return;
        SDL_Texture* tex = nullptr;
        float iw = 0, ih = 0;
        if (texture) {
            auto& t = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(*texture));
            setTextureState(t, {255, 255, 255, 255}, blend, true, true);  // vertex colours may fade
            tex = t.tex;
            iw = 1.f / float(t.width());
            ih = 1.f / float(t.height());
        } else {
            setDrawState({255, 255, 255, 255}, blend);
        }
        scratch_.resize(count - count % 3);
        for (size_t i = 0; i < scratch_.size(); ++i) {
            const Vertex& in = vertices[i];
            const Vec2 q = toPixels_.apply(in.position);
            scratch_[i] = {
                {q.x, q.y}, {in.color.r, in.color.g, in.color.b, in.color.a}, {in.uv.x * iw, in.uv.y * ih}};
        }
        for (size_t i = 0; i + 2 < scratch_.size(); i += 3) {
            const SDL_FPoint a = scratch_[i].position, b = scratch_[i + 1].position,
                             c = scratch_[i + 2].position;
            filled_ += 0.5 * std::fabs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
        }
        ++drawCalls_;
        SDL_RenderGeometry(r_, tex, scratch_.data(), int(scratch_.size()), nullptr, 0);
    }

    // Each entry is stored already cut to the one below it, so the top alone describes the whole
    // clip. An outer range of 0 to 100 and an inner one of 80 to 140 leave 80 to 100.
    void pushClip(const Rect& worldRect) override {
        const Vec2 a = toPixels_.apply({worldRect.minX(), worldRect.maxY()});  // top-left in pixels
        const Vec2 b = toPixels_.apply({worldRect.maxX(), worldRect.minY()});
        // Edges are rounded, not sizes, so neighbouring clips meet on the same pixel. Taking min
        // and max keeps the order right when the mapping mirrors an axis.
        int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
        int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
        if (!clips_.empty()) {
            const SDL_Rect& top = clips_.back();
            x0 = std::max(x0, top.x);
            y0 = std::max(y0, top.y);
            x1 = std::min(x1, top.x + top.w);
            y1 = std::min(y1, top.y + top.h);
        }
        // Rectangles that do not meet are pushed with size zero rather than skipped, so every push
        // still has its matching pop.
        clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        applyClip();
    }

    void popClip() override {
        // A pop without a matching push is tolerated and leaves drawing unclipped.
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

private:
    // One copy of `s` into the rectangle `d`, flipped inside it, then turned clockwise by `angle`
    // degrees about its centre.
    void copy(SdlTexture& t, const SDL_Rect& s, SDL_FRect d, double angle, bool fx, bool fy) {
        ++drawCalls_;
        if (snap_) {
            // The software renderer truncates positions and sizes separately; whole pixels
            // rounded from the edges keep it on the same pixels a GPU would cover.
            angle = std::fmod(angle, 360.0);
            if (angle < 0) angle += 360.0;
            const double quarter = angle / 90.0;
            const long k = std::lround(quarter);
            if (std::fabs(quarter - double(k)) < 1e-4) {
                if (k % 2 == 0) {
                    if (k % 4 == 2) fx = !fx, fy = !fy;  // half a turn is both flips
                    angle = 0;
                    d = snapped(d);
                } else {
                    // A quarter turn: snap the turned footprint, then turn back the rectangle.
                    const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
                    const SDL_FRect foot = snapped({cx - d.h * 0.5f, cy - d.w * 0.5f, d.h, d.w});
                    const float fcx = foot.x + foot.w * 0.5f, fcy = foot.y + foot.h * 0.5f;
                    d = {fcx - foot.h * 0.5f, fcy - foot.w * 0.5f, foot.h, foot.w};
                    angle = double(k % 4) * 90.0;
                }
            }
        }
        if (d.w <= 0 || d.h <= 0) return;  // covers no pixel centre
        if (angle == 0)
            countBox(d.x, d.y, d.x + d.w, d.y + d.h);
        else
            filled_ += double(d.w) * d.h;
        if (angle == 0 && !fx && !fy)
            SDL_RenderCopyF(r_, t.tex, &s, &d);
        else
            SDL_RenderCopyExF(r_, t.tex, &s, &d, angle, nullptr, flipOf(fx, fy));
    }

    // Rounds both edges and derives the size from them, so rectangles that share an edge neither
    // gap nor overlap. x 10.4 with width 0.5 gives 10 to 11, while x 10.1 with width 0.3 collapses
    // to width 0.
    static SDL_FRect snapped(const SDL_FRect& d) {
        const float x0 = std::round(d.x), y0 = std::round(d.y);
        return {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
    }

    static SDL_RendererFlip flipOf(bool x, bool y) {
        return SDL_RendererFlip((x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0));
    }

    // The copy of `s` covers w x h pixels at some other size than the stored one.
    static bool scaled(const SDL_Rect& s, float w, float h) {
        // The small slack absorbs float error: 64 texels over 64.005 pixels count as one to one,
        // over 64.5 they are filtered.
        return std::fabs(w - float(s.w)) > 0.01f || std::fabs(h - float(s.h)) > 0.01f;
    }

    // Per copy: blending only when the picture, its tint, its vertex colours or its edges
    // (`edgeAlpha`) let something through, and filtering only when texels do not land one to one
    // on pixels.
    void setTextureState(SdlTexture& t, Color4B tint, BlendMode blend, bool filtered,
                         bool edgeAlpha = false) {
        if (t.mod.r != tint.r || t.mod.g != tint.g || t.mod.b != tint.b) {
            SDL_SetTextureColorMod(t.tex, tint.r, tint.g, tint.b);
            t.mod.r = tint.r, t.mod.g = tint.g, t.mod.b = tint.b;
        }
        if (t.mod.a != tint.a) {
            SDL_SetTextureAlphaMod(t.tex, tint.a);
            t.mod.a = tint.a;
        }
        // Dropping the blend is valid only in normal mode with nothing translucent. Additive
        // drawing has to read the target even for an opaque picture.
        const SDL_BlendMode b = blend == BlendMode::Normal && t.opaque && tint.a == 255 && !edgeAlpha
                                    ? SDL_BLENDMODE_NONE
                                    : toSdl(blend);
        if (t.blend != b) {
            SDL_SetTextureBlendMode(t.tex, b);
            t.blend = b;
        }
        const SDL_ScaleMode m = filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        // Alternating filters on one texture costs a flush per change off the software renderer,
        // so the comparison here also protects batching.
        if (t.scale != m) {
            // SDL reads a texture's filter when its queued copies run, not when they are queued.
            if (!snap_) SDL_RenderFlush(r_);
            SDL_SetTextureScaleMode(t.tex, m);
            t.scale = m;
        }
    }

    // Skips calls for values SDL already has. Code that sets the draw colour on the renderer
    // directly must call invalidateDrawState afterwards, as beginFrame and the target methods do,
    // or the next fill may keep the wrong colour.
    void setDrawState(Color4B c, BlendMode blend) {
        if (!(drawColour_ == c)) {
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            drawColour_ = c;
        }
        const SDL_BlendMode b = toSdl(blend);
        if (drawBlend_ != b) {
            SDL_SetRenderDrawBlendMode(r_, b);
            drawBlend_ = b;
        }
    }

    // A flat or horizontally shaded parallelogram from pixel corner p0 along ex and ey.
    void quad(Vec2 p0, Vec2 ex, Vec2 ey, Color4B left, Color4B right) {
        const SDL_Color l{left.r, left.g, left.b, left.a}, r{right.r, right.g, right.b, right.a};
        const Vec2 p1 = p0 + ex, p2 = p0 + ey, p3 = p0 + ex + ey;
        SDL_Vertex v[4] = {{{p0.x, p0.y}, l, {0, 0}},
                           {{p1.x, p1.y}, r, {0, 0}},
                           {{p2.x, p2.y}, l, {0, 0}},
                           {{p3.x, p3.y}, r, {0, 0}}};
        static const int idx[6] = {0, 1, 2, 1, 3, 2};
        filled_ += std::fabs(double(ex.x) * ey.y - double(ex.y) * ey.x);
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }

    // Pixels of the box (x0, y0)-(x1, y1) inside the clip (or the target), for pixelsFilled.
    void countBox(float x0, float y0, float x1, float y1) {
        const SDL_Rect& c = clips_.empty() ? bounds_ : clips_.back();
        const double w = std::min(x1, float(c.x + c.w)) - std::max(x0, float(c.x));
        const double h = std::min(y1, float(c.y + c.h)) - std::max(y0, float(c.y));
        if (w > 0 && h > 0) filled_ += w * h;
    }

    // Brings SDL in line with the top of the stack; every change to clips_ must be followed by
    // this.
    void applyClip() {
        clipEmpty_ = false;
        if (clips_.empty()) {
            SDL_RenderSetClipRect(r_, nullptr);
            return;
        }
        const SDL_Rect& c = clips_.back();
        if (c.w <= 0 || c.h <= 0) {
            // SDL keeps its previous clip in this case, so correctness rests on each draw method
            // testing clipEmpty_ first.
            clipEmpty_ = true;  // SDL would read an empty rectangle as "no clipping"
            return;
        }
        SDL_RenderSetClipRect(r_, &c);
    }

public:
    // Forget cached SDL state after SDL changed it behind our back (target switches).
    void invalidateDrawState() {
        // The colour is both recorded and sent below, so cache and SDL agree at once. The invalid
        // blend mode equals nothing toSdl returns, which makes the next setDrawState send its
        // mode.
        drawColour_ = {0, 0, 0, 0};
        drawBlend_ = SDL_BLENDMODE_INVALID;
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    }

private:
    SDL_Renderer* r_;
    bool nativeRgba_ = false;
    std::shared_ptr<void> alive_;
    Affine toPixels_;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    Color4B drawColour_{0, 0, 0, 0};
    SDL_BlendMode drawBlend_ = SDL_BLENDMODE_INVALID;
    std::vector<SDL_Vertex> scratch_;
    std::vector<uint8_t> upload_;  // converted rows on their way to a texture
    size_t drawCalls_ = 0;
    double filled_ = 0;  // pixels covered by draws since the frame began
    SDL_Rect bounds_{};  // the target's pixels
    // True for the software renderer, where copies and fills are rounded to whole pixels.
    bool snap_ = false;
};

// Shared by both devices: frames, design mapping and render targets over one SdlRenderer.
class SdlDevice : public RenderDevice {
public:
    Renderer& renderer() override { return *renderer_; }
    Size pixelSize() const override { return {float(pw_), float(ph_)}; }
    void setDesignToPixels(float scale, Vec2 offset) override {
        scale_ = scale;
        offset_ = offset;
        if (targets_.empty()) renderer_->setMapping(scale_, offset_, pw_, ph_);
    }
    float designScale() const override { return scale_; }
    Vec2 designOffset() const override { return offset_; }

    void beginFrame(Color4B clear) override {
        SDL_Renderer* r = renderer_->sdl();
        targets_.clear();
        SDL_SetRenderTarget(r, nullptr);
        renderer_->setMapping(scale_, offset_, pw_, ph_);
        renderer_->resetFrameState();
        const Color4B c = premultiplied(clear);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
        renderer_->invalidateDrawState();
        if (++frames_ % 120 == 0) renderer_->purgeTextureCache();
    }

    void setCaptureFrames(bool on) override { capture_ = on; }
    void* nativeRenderer() override { return renderer_->sdl(); }
    size_t drawCallCount() const override { return renderer_->drawCalls(); }
    double pixelsFilled() const override { return renderer_->pixelsFilled(); }

    void beginTarget(int w, int h, Color4B clear) override {
        SDL_Renderer* r = renderer_->sdl();
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             std::max(1, w), std::max(1, h));
        if (!tex) ENG_LOGE("render target %dx%d: %s", w, h, SDL_GetError());
        targets_.push_back({tex, w, h, renderer_->saveState()});
        SDL_SetRenderTarget(r, tex);
        renderer_->setMapping(1.f, {0, 0}, w, h);
        renderer_->clearClips();
        const Color4B c = premultiplied(clear);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
        renderer_->invalidateDrawState();
    }

    Image endTarget() override {
        // An end without a matching begin yields an empty image and touches nothing.
        if (targets_.empty()) return {};
        Target t = targets_.back();
        targets_.pop_back();
        SDL_Renderer* r = renderer_->sdl();
        Image image = Image::blank(t.w, t.h);
        if (t.tex) {
            // SDL reads from the current target, so this must happen before switching back to the
            // outer one.
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), t.w * 4);
            unpremultiply(image);
        }
        // The order matters: leave the texture before destroying it, then restore the clip, which
        // applies to the target now current.
        SDL_SetRenderTarget(r, targets_.empty() ? nullptr : targets_.back().tex);
        if (t.tex) SDL_DestroyTexture(t.tex);
        renderer_->restoreState(t.saved);
        renderer_->invalidateDrawState();
        return image;
    }

protected:
    Image readBack() {
        // Reads whichever target is current and expects it to be pw_ by ph_ pixels.
        Image image = Image::blank(pw_, ph_);
        SDL_RenderReadPixels(renderer_->sdl(), nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(),
                             pw_ * 4);
        unpremultiply(image);
        return image;
    }

    struct Target {
        SDL_Texture* tex;
        int w, h;
        SdlRenderer::State saved;
    };
    // Derived destructors reset this before they release the surface or window it draws on.
    std::unique_ptr<SdlRenderer> renderer_;
    int pw_ = 0, ph_ = 0;
    float scale_ = 1;
    Vec2 offset_;
    std::vector<Target> targets_;
    bool capture_ = false;
    uint64_t frames_ = 0;
};

class OffscreenDevice final : public SdlDevice {
public:
    static std::unique_ptr<OffscreenDevice> make(int w, int h) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        if (!r) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        auto d = std::unique_ptr<OffscreenDevice>(new OffscreenDevice);
        d->surface_ = s;
        d->renderer_ = std::make_unique<SdlRenderer>(r);
        d->pw_ = s->w;
        d->ph_ = s->h;
        d->renderer_->setMapping(1, {0, 0}, d->pw_, d->ph_);
        return d;
    }
    ~OffscreenDevice() override {
        renderer_.reset();
        SDL_FreeSurface(surface_);
    }
    bool isHeadless() const override { return true; }
    void endFrame() override { SDL_RenderPresent(renderer_->sdl()); }
    // The surface keeps the frame after presenting.
    Image readPixels() override { return readBack(); }
    void* nativeWindow() override { return nullptr; }

private:
    OffscreenDevice() = default;
    SDL_Surface* surface_ = nullptr;
};

// Smaller than this a child's buttons get too small to hit; the window can't be made smaller.
constexpr int kMinWindowWidth = 640, kMinWindowHeight = 480;

struct WindowPlace {
    int x, y, w, h;
};

// The asked size, in the desktop's points: on an X11 screen of high density (which SDL does not
// scale) grown by the screen's whole scale factor, then shrunk, keeping its shape, to fit the
// display's usable area with room for a title bar, and centred there (never at negative
// coordinates, as a window larger than the display would be).
WindowPlace placeWindow(int w, int h, const char* driver) {
    constexpr int kTitleBar = 40;
    WindowPlace p{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), w, h};
    float ddpi = 0;
    if (driver && std::strcmp(driver, "x11") == 0 && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 &&
        ddpi >= 144) {
        const int factor = std::clamp(static_cast<int>(ddpi / 96 + 0.5f), 1, 4);
        p.w *= factor;
        p.h *= factor;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= kTitleBar) return p;
    const double fit = std::min(
        {1.0, usable.w / static_cast<double>(p.w), (usable.h - kTitleBar) / static_cast<double>(p.h)});
    if (fit < 1) {
        p.w = std::max(1, static_cast<int>(p.w * fit));
        p.h = std::max(1, static_cast<int>(p.h * fit));
        ENG_LOGI("window %dx%d fits the display's %dx%d", p.w, p.h, usable.w, usable.h);
    }
    p.x = usable.x + (usable.w - p.w) / 2;
    p.y = usable.y + std::max(kTitleBar, (usable.h - p.h) / 2);
    if (p.y + p.h > usable.y + usable.h) p.y = usable.y + usable.h - p.h;
    return p;
}

class WindowDevice final : public SdlDevice {
public:
    static std::unique_ptr<WindowDevice> make(const RenderDeviceOptions& o) {
        // SDL reads the window's class and app id from the environment when video starts; one
        // the user set stays.
        if (!o.appId.empty()) {
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ENG_LOGW("no video: %s", SDL_GetError());
            return nullptr;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;  // nothing would be shown; the offscreen device is cheaper and exact
        }
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const WindowPlace place = placeWindow(o.width, o.height, driver);
        SDL_Window* win = SDL_CreateWindow(o.title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (!win) {
            ENG_LOGW("no window: %s", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        SDL_SetWindowMinimumSize(win, std::min(place.w, kMinWindowWidth),
                                 std::min(place.h, kMinWindowHeight));
        const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        SDL_Renderer* r =
            SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!r) {
            ENG_LOGW("no renderer: %s", SDL_GetError());
            SDL_DestroyWindow(win);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) ENG_LOGI("renderer: %s", info.name);
        auto d = std::unique_ptr<WindowDevice>(new WindowDevice);
        d->window_ = win;
        d->renderer_ = std::make_unique<SdlRenderer>(r);
        SDL_GetRendererOutputSize(r, &d->pw_, &d->ph_);
        d->renderer_->setMapping(1, {0, 0}, d->pw_, d->ph_);
        return d;
    }
    ~WindowDevice() override {
        renderer_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool isHeadless() const override { return false; }
    void beginFrame(Color4B clear) override {
        const int oldW = pw_, oldH = ph_;
        SDL_GetRendererOutputSize(renderer_->sdl(), &pw_, &ph_);
        // SDL keeps the viewport of the old size when the size changes without the event it
        // watches for (full screen on a display without a window manager): the whole window again.
        if (pw_ != oldW || ph_ != oldH) SDL_RenderSetViewport(renderer_->sdl(), nullptr);
        SdlDevice::beginFrame(clear);
    }
    void endFrame() override {
        if (capture_) last_ = readBack();
        SDL_RenderPresent(renderer_->sdl());
    }
    Image readPixels() override {
        if (capture_ && !last_.empty()) return last_;
        // Exact when called after drawing and before presenting (a shot draws afresh first):
        // reading every frame back would cost each frame far more than drawing it.
        return readBack();
    }
    void* nativeWindow() override { return window_; }

private:
    WindowDevice() = default;
    SDL_Window* window_ = nullptr;
    Image last_;
};

// Devices in order of creation. The entries are plain pointers, kept valid by the RenderDevice
// constructor and destructor.
std::vector<RenderDevice*>& liveDevices() {
    // Never destroyed: a device held by a static object may be released after this list would be.
    static auto* devices = new std::vector<RenderDevice*>;
    return *devices;
}

}  // namespace

RenderDevice::RenderDevice() {
    liveDevices().push_back(this);
}

RenderDevice::~RenderDevice() {
    auto& v = liveDevices();
    // Removes by value, so devices may be destroyed in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The newest device still alive, or null without one. When it is destroyed, the one created before
// it becomes current again.
RenderDevice* RenderDevice::current() {
    return liveDevices().empty() ? nullptr : liveDevices().back();
}

// A failed window is not an error: the same size is then drawn offscreen. The result is null only
// if the offscreen device cannot be made either.
std::unique_ptr<RenderDevice> RenderDevice::create(const RenderDeviceOptions& options) {
    if (!options.headless) {
        if (auto w = WindowDevice::make(options)) return w;
        ENG_LOGI("drawing offscreen");
    }
    return OffscreenDevice::make(options.width, options.height);
}

}  // namespace eng

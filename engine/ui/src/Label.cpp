/*
 * Turns a string into placed lines and then into one picture drawn as a texture. Changes that
 * affect geometry run layout(), which measures with the font at design size and fills the lines
 * with their positions; colour and shadow changes just mark the raster dirty. draw() calls
 * rasterize() when the raster is dirty or the screen scale has changed, uploads the picture and
 * drops its pixels. Layout works in design units with y up, the masks in raster pixels with y
 * down, and rasterize() converts between them.
 */
#include "eng/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "FontCache.h"
#include "eng/core/Files.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

namespace eng {

namespace {

// Pixels per design unit of the screen, so that text stays sharp on a scaled window.
float deviceScale() {
    const RenderDevice* d = RenderDevice::current();
    const float s = d ? d->designScale() : 1.f;
    // Clamping affects sharpness, not size, because the picture is drawn into a rectangle in
    // design units. A scale of 6 rasterizes at 4; zero or less counts as 1.
    return s > 0 ? std::clamp(s, 0.25f, 4.f) : 1.f;
}

int pixelSize(float size) {
    // At least 1, since openFont() refuses sizes of 0 or less; 12.5 becomes 13.
    return std::max(1, static_cast<int>(std::lround(size)));
}

int measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray continuation bytes).
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Greedy wrapping of one paragraph: words move to the next line when the line would exceed
// `width`; a word wider than a whole line is cut between characters.
void wrapParagraph(TTF_Font* f, const std::string& para, float width, int pad,
                   std::vector<std::string>& out) {
    // The outline takes room on both sides: a width of 100 with a pad of 3 leaves 94 for the
    // glyphs.
    auto fits = [&](const std::string& s) { return measure(f, s) + 2 * pad <= width; };
    std::string line;
    bool lineStarted = false;
    size_t pos = 0;
    // The <= lets an empty paragraph, or the end after a trailing space, pass through once as an
    // empty word. Double spaces survive for the same reason: the empty word between them still
    // adds its space.
    while (pos <= para.size()) {
        size_t end = para.find(' ', pos);
        if (end == std::string::npos) end = para.size();
        std::string word = para.substr(pos, end - pos);
        pos = end + 1;

        std::string candidate = lineStarted ? line + " " + word : word;
        if (fits(candidate)) {
            line = std::move(candidate);
            lineStarted = true;
            continue;
        }
        // The line so far is finished without this word, which then starts a fresh line.
        if (lineStarted) out.push_back(line);
        line.clear();
        lineStarted = false;
        // The word alone: cut it while it is wider than a line, keeping at least one character.
        while (!word.empty() && !fits(word)) {
            // Finds the longest prefix that fits, one character at a time. With 10-pixel glyphs,
            // no pad and a width of 35, "ABCDE" is cut after "ABC", and "DE" stays open for the
            // words that follow.
            size_t cut = 0;
            while (cut < word.size()) {
                // The min keeps a sequence truncated at the end of the word from running past it.
                size_t next = std::min(word.size(), cut + utf8Length(static_cast<unsigned char>(word[cut])));
                // The first character is taken without a test, so the loop advances even when the
                // width is smaller than one glyph.
                if (cut > 0 && !fits(word.substr(0, next))) break;
                cut = next;
            }
            // Reached when a single character is too wide by itself; it is kept whole as the line
            // rather than being pushed and leaving an empty rest.
            if (cut >= word.size()) break;
            out.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = std::move(word);
        lineStarted = true;
    }
    // Pushed even when empty, so a blank paragraph still takes up one line.
    out.push_back(line);
}

// Alpha coverage of a rendered line, one byte per pixel.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};

Mask renderMask(TTF_Font* f, const std::string& text) {
    Mask m;
    if (text.empty()) return m;
    // Drawn in white because just the alpha is kept; the colour is applied later in composite().
    // Empty text or a failed rendering gives a mask of width 0, which adds nothing to the picture.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        m.w = argb->w;
        m.h = argb->h;
        m.a.resize(size_t(m.w) * m.h);
        for (int y = 0; y < m.h; ++y) {
            // The pitch is in bytes and may exceed four times the width, so rows are stepped
            // through a byte pointer.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          size_t(y) * argb->pitch);
            // The format is defined on the packed 32-bit value, so the top byte is alpha on either
            // byte order.
            for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = uint8_t(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        // A conversion makes a second surface that needs its own release; without one both
        // pointers are the same and must be freed once.
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return m;
}

// Copies `src` into `dst` (width dw) at (x, y), keeping the larger coverage where they overlap.
void stamp(std::vector<uint8_t>& dst, int dw, int dh, const Mask& src, int x, int y) {
    for (int r = 0; r < src.h; ++r) {
        int dy = y + r;
        // Rounding a line's position can push its edge past the picture, so rows and columns
        // outside are skipped.
        if (dy < 0 || dy >= dh) continue;
        for (int c = 0; c < src.w; ++c) {
            int dx = x + c;
            if (dx < 0 || dx >= dw) continue;
            uint8_t& d = dst[size_t(dy) * dw + dx];
            // Outlines of neighbouring lines may overlap; the maximum keeps the coverage within a
            // byte, where a sum could wrap.
            d = std::max(d, src.a[size_t(r) * src.w + c]);
        }
    }
}

// One pass of a box blur of `radius` along rows (horizontal) or columns; outside counts as 0.
void boxBlur(std::vector<uint8_t>& m, int w, int h, int radius, bool horizontal) {
    if (radius <= 0 || w == 0 || h == 0) return;
    // A separate output is needed because the running sum still subtracts source pixels that have
    // already been passed.
    std::vector<uint8_t> out(m.size());
    // sum / window as a multiply and a shift (exact for small radii, at most one off for large)
    const uint32_t inv = (1u << 16) / uint32_t(2 * radius + 1) + 1;
    // For radius 2 the window is 5 and inv is 13108: a full sum of 1275 gives 255.
    auto avg = [inv](int sum) { return uint8_t((uint32_t(sum) * inv) >> 16); };
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = &m[size_t(y) * w];
            uint8_t* dst = &out[size_t(y) * w];
            // The sum starts with the pixels from 0 to radius, then gains one on the right and
            // loses one on the left per step. The divisor stays the full window at the edges, so
            // they fade: with radius 1, the row 30 60 90 becomes 30 60 50.
            int sum = 0;
            for (int i = 0; i <= std::min(radius, w - 1); ++i) sum += row[i];
            for (int x = 0; x < w; ++x) {
                dst[x] = avg(sum);
                if (x + radius + 1 < w) sum += row[x + radius + 1];
                if (x - radius >= 0) sum -= row[x - radius];
            }
        }
    } else {
        // Running sums per column, moved down one row at a time (cache friendly).
        std::vector<int> sums(size_t(w), 0);
        for (int y = 0; y <= std::min(radius, h - 1); ++y)
            for (int x = 0; x < w; ++x) sums[x] += m[size_t(y) * w + x];
        for (int y = 0; y < h; ++y) {
            uint8_t* dst = &out[size_t(y) * w];
            for (int x = 0; x < w; ++x) dst[x] = avg(sums[x]);
            if (y + radius + 1 < h) {
                const uint8_t* add = &m[size_t(y + radius + 1) * w];
                for (int x = 0; x < w; ++x) sums[x] += add[x];
            }
            if (y - radius >= 0) {
                const uint8_t* sub = &m[size_t(y - radius) * w];
                for (int x = 0; x < w; ++x) sums[x] -= sub[x];
            }
        }
    }
    m.swap(out);
}

// The shadow of a text: the fill and the outline moved by (dx, dy) raster pixels (y down) and
// blurred by `blur`.
std::vector<uint8_t> shadowOf(const std::vector<uint8_t>& fill, const std::vector<uint8_t>& outline, int W,
                              int H, int dx, int dy, int blur) {
    std::vector<uint8_t> shadow(size_t(W) * H, 0);
    for (int y = 0; y < H; ++y) {
        // Each target pixel looks back to its source, so whatever moves outside the picture is
        // dropped. rasterize() has to enlarge the picture for the shadow beforehand.
        const int sy = y - dy;
        if (sy < 0 || sy >= H) continue;
        for (int x = 0; x < W; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= W) continue;
            const size_t s = size_t(sy) * W + sx;
            shadow[size_t(y) * W + x] = std::max(fill[s], outline.empty() ? uint8_t(0) : outline[s]);
        }
    }
    // Two box passes per axis give a soft, nearly round falloff.
    for (int pass = 0; pass < 2; ++pass) {
        boxBlur(shadow, W, H, blur, true);
        boxBlur(shadow, W, H, blur, false);
    }
    return shadow;
}

// One layer of a text's picture: its colour and its coverage (empty: the layer is absent).
struct TextLayer {
    Color4B colour;
    // Held by reference, so the mask must outlive the layer; the local masks in rasterize() last
    // through the composite() call.
    const std::vector<uint8_t>& mask;
};

// Shadow, then outline, then fill, each laid over the last (premultiplied, then straightened).
Image composite(int W, int H, TextLayer fill, TextLayer outline, TextLayer shadow) {
    Image image;
    image.width = W;
    image.height = H;
    image.pixels.assign(size_t(W) * H * 4, 0);
    const bool outlined = !outline.mask.empty(), shadowed = !shadow.mask.empty();
    // Rounds to nearest; the cap comes before adding the half so that the result stays within a
    // byte.
    auto byte = [](float v) { return uint8_t(std::min(255.f, v) + 0.5f); };
    for (size_t p = 0; p < size_t(W) * H; ++p) {
        uint8_t* px = &image.pixels[p * 4];
        const Color4B text = fill.colour;
        if (!shadowed && !outlined) {  // the common case: the fill alone
            if (fill.mask[p] == 0) continue;
            px[0] = text.r, px[1] = text.g, px[2] = text.b;
            // Coverage scales the colour's own alpha: alpha 200 at coverage 128 gives 100.
            px[3] = uint8_t(unsigned(text.a) * fill.mask[p] / 255);
            continue;
        }
        if (fill.mask[p] == 0 && (!outlined || outline.mask[p] == 0) && (!shadowed || shadow.mask[p] == 0))
            continue;
        float r = 0, g = 0, b = 0, a = 0;
        auto over = [&](Color4B c, uint8_t coverage) {
            // Dividing by 255 * 255 brings alpha times coverage into 0..1, while the colour sums
            // stay on the 0..255 scale. White at coverage 128 over an opaque black outline gives a
            // grey of 128 with alpha 1.
            const float la = c.a * coverage * (1.f / 65025.f);
            if (la <= 0) return;
            r = c.r * la + r * (1 - la);
            g = c.g * la + g * (1 - la);
            b = c.b * la + b * (1 - la);
            a = la + a * (1 - la);
        };
        if (shadowed) over(shadow.colour, shadow.mask[p]);
        if (outlined) over(outline.colour, outline.mask[p]);
        over(text, fill.mask[p]);
        if (a <= 0) continue;
        // Dividing by the alpha undoes the premultiplication; the skip above keeps the divisor
        // positive.
        px[0] = byte(r / a);
        px[1] = byte(g / a);
        px[2] = byte(b / a);
        px[3] = byte(a * 255.f);
    }
    return image;
}

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}
Label::~Label() = default;

Ref<Label> Label::create(std::string_view text, std::string_view fontFile, float size) {
    return createWithTTF(text, fontFile, size);
}

Ref<Label> Label::createWithTTF(std::string_view text, std::string_view fontFile, float size, Size box,
                                HAlign h, VAlign v) {
    auto l = std::make_shared<Label>();
    // The result is not needed here: a label without a font is still returned, and hasFont() tells
    // the caller.
    l->init(text, fontFile, size, box, h, v);
    return l;
}

bool Label::init(std::string_view text, std::string_view fontFile, float size, Size box, HAlign h, VAlign v) {
    text_ = text;
    fontFile_ = fontFile;
    size_ = size;
    box_ = box;
    halign_ = h;
    valign_ = v;
    fontPath_ = Files::fullPath(fontFile);
    if (fontPath_.empty() || !ui_detail::openFont(fontPath_, pixelSize(size_))) {
        // An empty path is the mark for "no font" that layout(), rasterize() and hasFont() test.
        fontPath_.clear();
        AssetCheck::missing("font", fontFile);
    }
    layout();
    return !fontPath_.empty();
}

bool Label::hasFont() const {
    return !fontPath_.empty();
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    // Colour changes no measurement, so the lines and the content size stay as they are.
    rasterDirty_ = true;
}

void Label::enableOutline(Color4B colour, int px) {
    outlineColor_ = colour;
    outline_ = std::max(0, px);
    // The outline widens every line and can change the wrapping, so a new raster alone would not
    // do.
    layout();
}

void Label::enableShadow(Color4B colour, Vec2 offset, int blur) {
    shadow_ = true;
    shadowColor_ = colour;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0, blur);
    // The shadow lies outside the layout: it enlarges the picture but not the content size.
    rasterDirty_ = true;
}

void Label::disableShadow() {
    shadow_ = false;
    rasterDirty_ = true;
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.f, width);
    layout();
}

void Label::setAlignment(HAlign h) {
    setAlignment(h, valign_);
}

void Label::setAlignment(HAlign h, VAlign v) {
    halign_ = h;
    valign_ = v;
    layout();
}

void Label::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    if (!fontPath_.empty() && !ui_detail::openFont(fontPath_, pixelSize(size_))) fontPath_.clear();
    layout();
}

void Label::layout() {
    lines_.clear();
    lineX_.clear();
    rasterDirty_ = true;
    TTF_Font* f = fontPath_.empty() ? nullptr : ui_detail::openFont(fontPath_, pixelSize(size_));
    // Without a font the content size is the fixed box alone, and the empty line list makes
    // rasterize() stop early.
    if (!f) {
        lineHeight_ = 0;
        blockTop_ = box_.height;
        setContentSize(box_);
        return;
    }
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(f));
    const float wrap = box_.width > 0 ? box_.width : maxLineWidth_;
    const int pad = outline_;

    if (!text_.empty()) {
        size_t pos = 0;
        // The <= gives a trailing newline its own empty line: "a\n" yields two lines.
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string::npos) end = text_.size();
            std::string para = text_.substr(pos, end - pos);
            // Accepts text with CR LF line ends.
            if (!para.empty() && para.back() == '\r') para.pop_back();
            if (wrap > 0)
                wrapParagraph(f, para, wrap, pad, lines_);
            else
                lines_.push_back(std::move(para));
            pos = end + 1;
        }
    }

    std::vector<float> widths;
    float textW = 0;
    for (const auto& l : lines_) {
        // Kept in the order of lines_, so lineX_ can later be read with the same index.
        widths.push_back(float(measure(f, l) + 2 * pad));
        textW = std::max(textW, widths.back());
    }
    // The outline is added once around the whole block, not per line: 3 lines of height 20 with an
    // outline of 2 make 64.
    const float textH = lines_.empty() ? 0.f : lines_.size() * lineHeight_ + 2 * pad;
    const float cw = box_.width > 0 ? box_.width : textW;
    const float ch = box_.height > 0 ? box_.height : textH;
    switch (valign_) {
        case VAlign::Top:
            blockTop_ = ch;
            break;
        case VAlign::Center:
            // A text 40 high in a box of 100 starts at 70 and ends at 30. A text taller than the
            // box sticks out equally at top and bottom.
            blockTop_ = (ch + textH) * 0.5f;
            break;
        case VAlign::Bottom:
            blockTop_ = textH;
            break;
    }
    for (float w : widths) {
        switch (halign_) {
            case HAlign::Left:
                lineX_.push_back(0);
                break;
            case HAlign::Center:
                // Negative for a line wider than the box, which then overflows equally on both
                // sides.
                lineX_.push_back((cw - w) * 0.5f);
                break;
            case HAlign::Right:
                lineX_.push_back(cw - w);
                break;
        }
    }
    setContentSize({cw, ch});
}

void Label::rasterize(float scale) {
    // Cleared before the early returns, so a label with nothing to show is not rasterized again on
    // every draw.
    rasterDirty_ = false;
    rasterScale_ = scale;
    // The old texture goes with the old picture; draw() makes a new one if there is anything to
    // show.
    texture_.reset();
    textureRenderer_ = 0;
    image_ = {};
    imageRect_ = {};
    // Glyphs are rendered at the scaled size instead of being enlarged: size 12 at scale 1.5 uses
    // an 18-pixel font. The line breaks from layout() are kept, so they do not depend on the
    // screen.
    TTF_Font* fill = fontPath_.empty() ? nullptr : ui_detail::openFont(fontPath_, pixelSize(size_ * scale));
    if (!fill || lines_.empty()) return;
    // At least one pixel, so that a thin outline survives a small scale: 1 at scale 0.25 would
    // round to 0.
    const int pad = outline_ > 0 ? std::max(1, int(std::lround(outline_ * scale))) : 0;
    TTF_Font* outlined = pad > 0 ? ui_detail::openFont(fontPath_, pixelSize(size_ * scale), pad) : nullptr;
    const Vec2 shadowOffset = shadowOffset_ * scale;
    const int blur = int(std::lround(shadowBlur_ * scale));
    // Raster pixels, y up, with the node's origin at 0.
    auto lineLeft = [&](size_t i) { return lineX_[i] * scale; };
    auto lineTop = [&](size_t i) { return (blockTop_ - float(i) * lineHeight_) * scale; };

    // Render every line and find the extent of the picture.
    std::vector<Mask> fills, outlines;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    auto grow = [&](float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    };
    for (size_t i = 0; i < lines_.size(); ++i) {
        fills.push_back(renderMask(fill, lines_[i]));
        outlines.push_back(outlined ? renderMask(outlined, lines_[i]) : Mask{});
        // Empty lines add no extent, but their empty masks stay in the lists to keep the indices
        // aligned with lines_.
        if (fills[i].w == 0) continue;
        const float x = lineLeft(i), top = lineTop(i);
        // The larger of the padded fill and the rendered outline, so that both fit.
        const float w = float(std::max(fills[i].w + 2 * pad, outlines[i].w));
        const float h = float(std::max(fills[i].h + 2 * pad, outlines[i].h));
        grow(x, top - h, x + w, top);
        if (shadow_) {
            const float b = float(blur);
            grow(x + shadowOffset.x - b, top - h + shadowOffset.y - b, x + w + shadowOffset.x + b,
                 top + shadowOffset.y + b);
        }
    }
    if (minX > maxX) return;  // only empty lines

    // Rounded outwards so that no partly covered pixel is lost: an extent of -1.3 to 40.2 becomes
    // -2 to 41, which is 43 pixels wide.
    const int L = int(std::floor(minX)), R = int(std::ceil(maxX));
    const int B = int(std::floor(minY)), T = int(std::ceil(maxY));
    const int W = R - L, H = T - B;
    std::vector<uint8_t> fillMask(size_t(W) * H, 0), outlineMask;
    if (outlined) outlineMask.assign(size_t(W) * H, 0);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int x = int(std::lround(lineLeft(i) - L));
        // Flips y, since row 0 of the picture lies at T: a line whose top is at 30 with T at 32
        // starts in row 2.
        const int y = int(std::lround(T - lineTop(i)));
        // The fill is moved in by the pad so that it sits inside its outline, whose mask starts
        // that much further out.
        stamp(fillMask, W, H, fills[i], x + pad, y + pad);
        if (outlined) stamp(outlineMask, W, H, outlines[i], x, y);
    }

    // The shadow is built from the finished masks, with its y offset negated because rows run
    // downwards: at scale 1, an offset of (2, -2) moves it 2 right and 2 down.
    std::vector<uint8_t> shadowMask;
    if (shadow_)
        shadowMask = shadowOf(fillMask, outlineMask, W, H, int(std::lround(shadowOffset.x)),
                              int(std::lround(-shadowOffset.y)), blur);

    image_ =
        composite(W, H, {textColor_, fillMask}, {outlineColor_, outlineMask}, {shadowColor_, shadowMask});
    // Back to design units: 90 pixels at scale 1.5 cover 60 units.
    imageRect_ = Rect(L / scale, B / scale, W / scale, H / scale);
}

// Uses the scale of the last rasterization, or 1 before the first. The returned reference is to
// the label's own image, whose pixels the next draw that makes a texture will empty.
const Image& Label::textImage() {
    // The pixels go once the texture is made; asking for them again draws the text again.
    if (rasterDirty_ || (image_.width > 0 && image_.pixels.empty())) rasterize(rasterScale_);
    return image_;
}

Rect Label::textRect() {
    // The rectangle outlives the released pixels, so a dirty raster is the one reason to draw the
    // text again.
    if (rasterDirty_) rasterize(rasterScale_);
    return imageRect_;
}

void Label::draw(RenderContext& ctx) {
    const float scale = deviceScale();
    if (rasterDirty_ || scale != rasterScale_) rasterize(scale);
    if (image_.width == 0 || ctx.opacity == 0) return;
    // A texture belongs to the renderer that made it, so a different renderer id forces a new
    // upload.
    if (!texture_ || textureRenderer_ != ctx.renderer.id()) {
        if (image_.pixels.empty()) rasterize(scale);  // released after an earlier renderer took them
        texture_ = ctx.renderer.createTexture(image_);
        textureRenderer_ = ctx.renderer.id();
        // On failure the pixels are still there, so the next draw can try again without
        // rasterizing.
        if (!texture_) return;
        // The texture is the one copy of the picture: the size stays, the pixels go.
        std::vector<uint8_t>().swap(image_.pixels);
    }
    // The text colour is already in the picture; the node's colour and opacity are applied at draw
    // time, so fades and tints need no new raster.
    const Color4B tint{ctx.color.r, ctx.color.g, ctx.color.b, ctx.opacity};
    ctx.renderer.drawTexture(*texture_, Rect(0, 0, float(image_.width), float(image_.height)), false,
                             imageRect_, ctx.transform, tint, BlendMode::Normal);
}

void Label::describe(DumpWriter& w) const {
    w.field("text", text_);
}

}  // namespace eng

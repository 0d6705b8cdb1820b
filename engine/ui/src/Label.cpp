#include "eng/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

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

constexpr float kRightToLeftScale = 1.3f;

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

// A rendered line: TTF_RenderUTF8_Blended's surface (ARGB8888, its alpha the glyphs' coverage).
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Line = std::unique_ptr<SDL_Surface, SurfaceFree>;

Line renderLine(TTF_Font* f, const std::string& text) {
    if (text.empty()) return nullptr;
    Line s(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return s;
}

int widthOf(const Line& l) {
    return l ? l->w : 0;
}
int heightOf(const Line& l) {
    return l ? l->h : 0;
}

// Coverage of row r of a rendered line.
const uint32_t* rowOf(const SDL_Surface& s, int r) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                             size_t(r) * size_t(s.pitch));
}

// Copies the coverage of `src` into `dst` (width dw) at (x, y), keeping the larger coverage where
// they overlap.
void stamp(std::vector<uint8_t>& dst, int dw, int dh, const Line& src, int x, int y) {
    if (!src) return;
    for (int r = 0; r < src->h; ++r) {
        int dy = y + r;
        if (dy < 0 || dy >= dh) continue;
        const uint32_t* row = rowOf(*src, r);
        for (int c = 0; c < src->w; ++c) {
            int dx = x + c;
            if (dx < 0 || dx >= dw) continue;
            uint8_t& d = dst[size_t(dy) * dw + dx];
            d = std::max(d, uint8_t(row[c] >> 24));
        }
    }
}

// Where red and blue go in a pixel of `order` (green and alpha keep bytes 1 and 3).
struct Channels {
    int r, b;
};
Channels channelsOf(PixelOrder order) {
    return order == PixelOrder::Rgba ? Channels{0, 2} : Channels{2, 0};
}

// A picture of one line and its fill alone, the commonest label: one pass from the line's
// coverage to the pixels, at (x, y) of a W x H picture.
void fillOnly(Image& image, int W, int H, const SDL_Surface& line, int x, int y, Color4B text,
              PixelOrder order) {
    const bool covers = x == 0 && y == 0 && line.w == W && line.h == H;
    if (covers)
        image.pixels.resize(size_t(W) * H * 4);  // every pixel is written below
    else
        image.pixels.assign(size_t(W) * H * 4, 0);
    const Channels ch = channelsOf(order);
    // Packed (little-endian) words: the colour's bytes in their places, alpha from a table.
    const uint32_t colour =
        uint32_t(text.r) << (8 * ch.r) | uint32_t(text.g) << 8 | uint32_t(text.b) << (8 * ch.b);
    uint32_t alphaOf[256];
    alphaOf[0] = 0;
    if (text.a != 255)
        for (unsigned c = 1; c < 256; ++c) alphaOf[c] = colour | (unsigned(text.a) * c / 255) << 24;
    const int x0 = std::max(0, x), x1 = std::min(W, x + line.w);
    for (int r = 0; r < line.h; ++r) {
        const int dy = y + r;
        if (dy < 0 || dy >= H) continue;
        const uint32_t* src = rowOf(line, r) - x;
        // The buffer comes from the allocator, aligned for words.
        uint32_t* __restrict dst = reinterpret_cast<uint32_t*>(&image.pixels[(size_t(dy) * W) * 4]);
        if (text.a == 255) {
            // Opaque text: the coverage is the alpha; written without a branch so that it runs
            // several pixels at a time.
            for (int dx = x0; dx < x1; ++dx) {
                const uint32_t a = src[dx] & 0xFF000000u;
                const uint32_t none = 0u - uint32_t(a == 0);  // all ones where nothing covers
                dst[dx] = a | (colour & ~none);
            }
            continue;
        }
        for (int dx = x0; dx < x1; ++dx) dst[dx] = alphaOf[src[dx] >> 24];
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

// Shadow, then outline, then fill, each laid over the last (premultiplied, then straightened),
// into `image` (W x H) in `order`.
void composite(Image& image, int W, int H, TextLayer fill, TextLayer outline, TextLayer shadow,
               PixelOrder order) {
    image.pixels.assign(size_t(W) * H * 4, 0);
    const Channels ch = channelsOf(order);
    const bool outlined = !outline.mask.empty(), shadowed = !shadow.mask.empty();
    auto byte = [](float v) { return uint8_t(std::min(255.f, v) + 0.5f); };
    for (size_t p = 0; p < size_t(W) * H; ++p) {
        uint8_t* px = &image.pixels[p * 4];
        const Color4B text = fill.colour;
        if (!shadowed && !outlined) {  // the common case: the fill alone
            if (fill.mask[p] == 0) continue;
            px[ch.r] = text.r, px[1] = text.g, px[ch.b] = text.b;
            px[3] = uint8_t(unsigned(text.a) * fill.mask[p] / 255);
            continue;
        }
        if (fill.mask[p] == 0 && (!outlined || outline.mask[p] == 0) && (!shadowed || shadow.mask[p] == 0))
            continue;
        float r = 0, g = 0, b = 0, a = 0;
        auto over = [&](Color4B c, uint8_t coverage) {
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
        px[ch.r] = byte(r / a);
        px[1] = byte(g / a);
        px[ch.b] = byte(b / a);
        px[3] = byte(a * 255.f);
    }
}

}  // namespace

// Lines rendered with the font of `pixelSize` pixels, one per line of the label.
struct Label::RenderedLines {
    int pixelSize = 0;
    std::vector<Line> lines;
};

namespace {
// Never destroyed: no static destructor runs at exit.
std::vector<std::string>& fallbackFiles() {
    static auto* files = new std::vector<std::string>;
    return *files;
}
}  // namespace

void Label::setFallbackFonts(std::vector<std::string> fontFiles) {
    fallbackFiles() = std::move(fontFiles);
}

std::vector<std::string> Label::fallbackPaths() {
    std::vector<std::string> paths;
    for (const auto& file : fallbackFiles())
        if (auto path = Files::fullPath(file); !path.empty()) paths.push_back(std::move(path));
    return paths;
}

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
    drawPath_ = fontPath_;
    fontScale_ = 1;
    if (!f) {
        lineHeight_ = 0;
        blockTop_ = box_.height;
        setContentSize(box_);
        return;
    }
    // A text the label's font cannot draw (another script, rarer accents) takes the first font
    // of the chain that draws all of it.
    const ui_detail::FontChoice choice =
        ui_detail::chooseFont(text_, fontPath_, fallbackPaths(), pixelSize(size_));
    drawPath_ = choice.path;
    rightToLeft_ = choice.rightToLeft;
    // Arabic letters of a fallback face look smaller than the Latin of the label's own at the
    // same size: they are drawn a little larger.
    fontScale_ = rightToLeft_ && drawPath_ != fontPath_ ? kRightToLeftScale : 1.f;
    if (TTF_Font* chosen = ui_detail::openFont(drawPath_, pixelSize(size_ * fontScale_), 0, rightToLeft_))
        f = chosen;
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(f));
    const float wrap = box_.width > 0 ? box_.width : maxLineWidth_;
    const int pad = outline_;

    if (!text_.empty()) {
        size_t pos = 0;
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string::npos) end = text_.size();
            std::string para = text_.substr(pos, end - pos);
            if (!para.empty() && para.back() == '\r') para.pop_back();
            if (wrap > 0)
                wrapParagraph(f, para, wrap, pad, lines_);
            else
                lines_.push_back(std::move(para));
            pos = end + 1;
        }
    }

    // A label drawn since its last change, at the size it is laid out in, has its lines rendered
    // now: their widths are the measure, and the next picture is made of them.
    rendered_.reset();
    if (drawnSinceLayout_ && wrap <= 0 && pixelSize(size_ * rasterScale_) == pixelSize(size_)) {
        rendered_ = std::make_unique<RenderedLines>();
        rendered_->pixelSize = pixelSize(size_ * fontScale_);
        for (const auto& l : lines_) rendered_->lines.push_back(renderLine(f, l));
    }
    drawnSinceLayout_ = false;
    std::vector<float> widths;
    float textW = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int w = rendered_ ? widthOf(rendered_->lines[i]) : measure(f, lines_[i]);
        widths.push_back(float(w + 2 * pad));
        textW = std::max(textW, widths.back());
    }
    const float textH = lines_.empty() ? 0.f : lines_.size() * lineHeight_ + 2 * pad;
    const float cw = box_.width > 0 ? box_.width : textW;
    const float ch = box_.height > 0 ? box_.height : textH;
    switch (valign_) {
        case VAlign::Top:
            blockTop_ = ch;
            break;
        case VAlign::Center:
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
                lineX_.push_back((cw - w) * 0.5f);
                break;
            case HAlign::Right:
                lineX_.push_back(cw - w);
                break;
        }
    }
    setContentSize({cw, ch});
}

namespace {

// Pixel buffers of pictures already in their textures, kept for the next picture to fill (one
// label's change after another's reuses the same memory). Only the drawing thread uses it; it is
// never destroyed, so no static destructor runs.
std::vector<uint8_t>& spareBuffer() {
    static auto* spare = new std::vector<uint8_t>;
    return *spare;
}

// Pixels of column `x` (or row `y`) of a picture, for the texture's texels beside it.
void copyColumn(const Image& image, int x, int rows, std::vector<uint8_t>& out) {
    out.resize(size_t(rows) * 4);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&out[size_t(y) * 4], &image.pixels[(size_t(y) * image.width + x) * 4], 4);
}

}  // namespace

void Label::rasterize(float scale, PixelOrder order) {
    rasterDirty_ = false;
    rasterScale_ = scale;
    textureCurrent_ = false;
    imageOrder_ = order;
    image_.width = image_.height = 0;
    imageRect_ = {};
    // The memory of an earlier picture, filled again without being cleared first.
    std::vector<uint8_t> buffer;
    buffer.swap(image_.pixels.capacity() > 0 ? image_.pixels : spareBuffer());
    TTF_Font* fill = drawPath_.empty() ? nullptr
                                       : ui_detail::openFont(drawPath_, pixelSize(size_ * scale * fontScale_),
                                                             0, rightToLeft_);
    if (!fill || lines_.empty()) return;
    const int pad = outline_ > 0 ? std::max(1, int(std::lround(outline_ * scale))) : 0;
    TTF_Font* outlined =
        pad > 0 ? ui_detail::openFont(drawPath_, pixelSize(size_ * scale * fontScale_), pad, rightToLeft_)
                : nullptr;
    const Vec2 shadowOffset = shadowOffset_ * scale;
    const int blur = int(std::lround(shadowBlur_ * scale));
    // Raster pixels, y up, with the node's origin at 0.
    auto lineLeft = [&](size_t i) { return lineX_[i] * scale; };
    auto lineTop = [&](size_t i) { return (blockTop_ - float(i) * lineHeight_) * scale; };

    // Render every line and find the extent of the picture.
    std::vector<Line> fills, outlines;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    auto grow = [&](float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    };
    if (rendered_ && rendered_->pixelSize == pixelSize(size_ * scale * fontScale_))
        fills = std::move(rendered_->lines);
    rendered_.reset();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (fills.size() <= i) fills.push_back(renderLine(fill, lines_[i]));
        outlines.push_back(outlined ? renderLine(outlined, lines_[i]) : nullptr);
        if (widthOf(fills[i]) == 0) continue;
        const float x = lineLeft(i), top = lineTop(i);
        const float w = float(std::max(widthOf(fills[i]) + 2 * pad, widthOf(outlines[i])));
        const float h = float(std::max(heightOf(fills[i]) + 2 * pad, heightOf(outlines[i])));
        grow(x, top - h, x + w, top);
        if (shadow_) {
            const float b = float(blur);
            grow(x + shadowOffset.x - b, top - h + shadowOffset.y - b, x + w + shadowOffset.x + b,
                 top + shadowOffset.y + b);
        }
    }
    if (minX > maxX) return;  // only empty lines

    const int L = int(std::floor(minX)), R = int(std::ceil(maxX));
    const int B = int(std::floor(minY)), T = int(std::ceil(maxY));
    const int W = R - L, H = T - B;
    auto lineAt = [&](size_t i) {
        return std::pair{int(std::lround(lineLeft(i) - L)), int(std::lround(T - lineTop(i)))};
    };
    image_.width = W;
    image_.height = H;
    image_.pixels.swap(buffer);
    imageRect_ = Rect(L / scale, B / scale, W / scale, H / scale);
    if (lines_.size() == 1 && !outlined && !shadow_) {
        const auto [x, y] = lineAt(0);
        fillOnly(image_, W, H, *fills[0], x, y, textColor_, order);
        return;
    }

    std::vector<uint8_t> fillMask(size_t(W) * H, 0), outlineMask;
    if (outlined) outlineMask.assign(size_t(W) * H, 0);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto [x, y] = lineAt(i);
        stamp(fillMask, W, H, fills[i], x + pad, y + pad);
        if (outlined) stamp(outlineMask, W, H, outlines[i], x, y);
    }

    std::vector<uint8_t> shadowMask;
    if (shadow_)
        shadowMask = shadowOf(fillMask, outlineMask, W, H, int(std::lround(shadowOffset.x)),
                              int(std::lround(-shadowOffset.y)), blur);

    composite(image_, W, H, {textColor_, fillMask}, {outlineColor_, outlineMask}, {shadowColor_, shadowMask},
              order);
}

bool Label::upload(Renderer& renderer, bool exact) {
    const int W = image_.width, H = image_.height;
    // The picture changed after a first texture (one that is copied one to one).
    const bool again = textureRenderer_ == renderer.id() && !exact;
    if (textureRenderer_ != renderer.id()) texture_.reset();
    textureRenderer_ = renderer.id();
    // A texture much larger than the picture gives its memory back.
    const bool fits = texture_ && texture_->width() >= W && texture_->height() >= H &&
                      size_t(texture_->width()) * texture_->height() <= 4 * size_t(W) * H + 4096 &&
                      (!exact || (texture_->width() == W && texture_->height() == H));
    if (!fits || !renderer.updateTexture(*texture_, 0, 0, W, H, image_.pixels.data(), W * 4)) {
        // A label that changes gets room to grow, so that its next pictures fit.
        const int tw = again ? (W + W / 8 + 15) / 16 * 16 : W, th = again ? (H + 3) / 4 * 4 : H;
        texture_ = renderer.createEmptyTexture(tw, th, false);
        if (!texture_ || !renderer.updateTexture(*texture_, 0, 0, W, H, image_.pixels.data(), W * 4)) {
            // A backend without updatable textures: a new texture of RGBA pixels.
            if (imageOrder_ != PixelOrder::Rgba) rasterize(rasterScale_, PixelOrder::Rgba);
            texture_ = renderer.createTexture(image_);
            return textureCurrent_ = texture_ != nullptr;
        }
    }
    // The texels beside a picture smaller than its texture repeat its edge, as the texture's edge
    // would be repeated, so that a filtered copy reads the same colours at the picture's edges.
    std::vector<uint8_t> edge;
    if (texture_->width() > W) {
        copyColumn(image_, W - 1, H, edge);
        renderer.updateTexture(*texture_, W, 0, 1, H, edge.data(), 4);
    }
    if (texture_->height() > H) {
        edge.assign(image_.pixels.end() - std::ptrdiff_t(W) * 4, image_.pixels.end());
        if (texture_->width() > W) {
            uint8_t corner[4];
            std::memcpy(corner, &edge[edge.size() - 4], 4);
            edge.insert(edge.end(), corner, corner + 4);
        }
        renderer.updateTexture(*texture_, 0, H, int(edge.size() / 4), 1, edge.data(), int(edge.size()));
    }
    return textureCurrent_ = true;
}

const Image& Label::textImage() {
    // The pixels go once the texture has them; asking for them again draws the text again.
    if (rasterDirty_ || imageOrder_ != PixelOrder::Rgba || (image_.width > 0 && image_.pixels.empty()))
        rasterize(rasterScale_, PixelOrder::Rgba);
    return image_;
}

Rect Label::textRect() {
    if (rasterDirty_) rasterize(rasterScale_, PixelOrder::Rgba);
    return imageRect_;
}

void Label::draw(RenderContext& ctx) {
    Renderer& renderer = ctx.renderer;
    const float scale = deviceScale();
    const PixelOrder order = renderer.textureOrder();
    if (rasterDirty_ || scale != rasterScale_) rasterize(scale, order);
    drawnSinceLayout_ = true;
    if (image_.width == 0 || ctx.opacity == 0) return;
    // Scaled or turned, the copy is filtered: then only a texture of the picture's own size.
    const Affine& t = ctx.transform;
    const bool exact = !(t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0);
    if (exact && texture_ && (texture_->width() != image_.width || texture_->height() != image_.height))
        textureCurrent_ = false;
    if (!textureCurrent_ || textureRenderer_ != renderer.id()) {
        // Released after an earlier texture took them, or made for another renderer.
        if (image_.pixels.empty() || imageOrder_ != order) rasterize(scale, order);
        if (!upload(renderer, exact)) return;
        // The texture is the one copy of the picture: the size stays, the pixels go (to the next
        // picture, unless one is already waiting or they are too many to keep), with their
        // values, which the next picture writes over.
        std::vector<uint8_t>& spare = spareBuffer();
        if (spare.capacity() == 0 && image_.pixels.capacity() <= (size_t{4} << 20)) spare.swap(image_.pixels);
        std::vector<uint8_t>().swap(image_.pixels);
    }
    const Color4B tint{ctx.color.r, ctx.color.g, ctx.color.b, ctx.opacity};
    renderer.drawTexture(*texture_, Rect(0, 0, float(image_.width), float(image_.height)), false, imageRect_,
                         ctx.transform, tint, BlendMode::Normal);
}

void Label::describe(DumpWriter& w) const {
    w.field("text", text_);
}

}  // namespace eng

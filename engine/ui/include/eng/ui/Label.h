#pragma once
// A TrueType text label. The text is laid out (wrapped and aligned) as soon as it changes, so the
// content size is always current; the picture is rasterized lazily, on the next draw, at the
// screen's resolution.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    ~Label() override;

    // A label that grows with its text. A font that cannot be found is reported to AssetCheck
    // and leaves a label that draws nothing.
    static Ref<Label> create(std::string_view text, std::string_view fontFile, float size);
    // A label with a fixed box (0 on an axis: that side follows the text) and alignment in it.
    // A box width also wraps the text.
    static Ref<Label> createWithTTF(std::string_view text, std::string_view fontFile, float size,
                                    Size box = {}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);

    // Fonts (asset paths, in order) for the text a label's own font cannot draw: a label whose
    // text has a character its font lacks is drawn whole with the first of these that has them
    // all. Text in a right-to-left script is shaped and laid out right to left. Main thread.
    static void setFallbackFonts(std::vector<std::string> fontFiles);
    // The font file the text is drawn with (its own, or a fallback's full path).
    const std::string& drawnWithFont() const { return drawPath_; }

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }

    // Colour of the glyphs (multiplied by the node's colour and opacity when drawn).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    // An outline of `px` pixels around every glyph, drawn under the fill.
    void enableOutline(Color4B colour, int px);
    // A copy of the glyphs (with their outline) drawn under them at `offset` (y up), softened by a
    // box blur of `blur` pixels.
    void enableShadow(Color4B colour = {0, 0, 0, 255}, Vec2 offset = {2, -2}, int blur = 0);
    void disableShadow();

    // Wraps lines longer than this (0: only explicit newlines break). A box width overrides it.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // The fixed box; 0 on an axis means that side follows the text.
    Size getDimensions() const { return box_; }
    void setAlignment(HAlign h);
    void setAlignment(HAlign h, VAlign v);
    HAlign getHorizontalAlignment() const { return halign_; }
    VAlign getVerticalAlignment() const { return valign_; }

    void setFontSize(float size);
    float getFontSize() const { return size_; }
    const std::string& getFontFile() const { return fontFile_; }
    // False when the font file could not be opened.
    bool hasFont() const;

    // Lines after wrapping (0 for an empty text).
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& getLines() const { return lines_; }
    // Distance between the tops of two lines.
    float getLineHeight() const { return lineHeight_; }

    // The rasterized text (rasterizing it now if needed) and where it lies in the node's space;
    // the picture may reach beyond the content box (shadow, overflowing lines). Drawing
    // rasterizes at the screen's pixels per design unit, so the picture may be larger than the
    // rectangle.
    const Image& textImage();
    Rect textRect();

    const char* typeName() const override { return "Label"; }
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

private:
    static std::vector<std::string> fallbackPaths();
    bool init(std::string_view text, std::string_view fontFile, float size, Size box, HAlign h, VAlign v);
    void layout();
    // Rasterizes at `scale` pixels per design unit, the pixels in `order`.
    void rasterize(float scale, PixelOrder order);
    // Puts the picture into the label's texture for `renderer`, made again only when the picture
    // outgrows it (or is much smaller). `exact`: the texture must be the picture's size (a
    // filtered copy then reads the texels it read in a texture of its own). False when there is
    // no texture.
    bool upload(Renderer& renderer, bool exact);

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;  // resolved full path, empty if missing
    std::string drawPath_;  // the font the text is drawn with: fontPath_ or a fallback
    bool rightToLeft_ = false;
    float fontScale_ = 1;  // of the font drawn with, over size_
    float size_ = 12;
    Size box_;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    float maxLineWidth_ = 0;
    Color4B textColor_{255, 255, 255, 255};
    int outline_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Vec2 shadowOffset_{2, -2};
    int shadowBlur_ = 0;

    std::vector<std::string> lines_;
    std::vector<float> lineX_;  // left edge of each line (with its outline) in node space
    float lineHeight_ = 0;
    float blockTop_ = 0;  // node-space y of the first line's top

    // The lines rendered while they were laid out (a label drawn since its last change is likely
    // drawn again: its lines are measured by rendering them, once), for the next picture.
    struct RenderedLines;
    std::unique_ptr<RenderedLines> rendered_;
    bool drawnSinceLayout_ = false;

    bool rasterDirty_ = true;
    float rasterScale_ = 1;
    Image image_;  // its pixels in imageOrder_, and only until the texture has them
    PixelOrder imageOrder_ = PixelOrder::Rgba;
    Rect imageRect_;
    // The texture for the renderer that made it; it may be larger than the picture, which then
    // lies in its top-left corner. textureCurrent_: it holds the current picture.
    uint64_t textureRenderer_ = 0;
    std::shared_ptr<Texture> texture_;
    bool textureCurrent_ = false;
};

}  // namespace eng

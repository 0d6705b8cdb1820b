#pragma once
// A node showing one picture: a frame of the frame cache or a whole image file. Its content size
// is the picture's original (untrimmed) size; the anchor defaults to the centre.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"
#include "eng/sprite/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    Sprite();

    // An empty sprite (no picture, size 0); a frame can be set later.
    static Ref<Sprite> create();
    // The cached frame of that name; a missing frame is reported and gives an empty sprite.
    static Ref<Sprite> createWithSpriteFrameName(std::string_view name);
    static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
    // A PNG file among the assets (or an absolute path); a missing file gives an empty sprite.
    static Ref<Sprite> create(std::string_view file);

    // Re-initialisation keeps the node's place, scale, rotation, colour and opacity; the flips are
    // cleared. False (and the sprite left empty) when the frame or file is missing.
    bool initWithSpriteFrameName(std::string_view name);
    bool initWithFile(std::string_view file);
    bool initWithSpriteFrame(Ref<SpriteFrame> frame);

    // Shows another picture (animations use it); the content size follows the picture.
    void setSpriteFrame(Ref<SpriteFrame> frame);
    Ref<SpriteFrame> getSpriteFrame() const { return frame_; }

    void setFlippedX(bool on) { flipX_ = on; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    // Rectangles of the picture (node space, whole units) that something opaque drawn above it
    // covers, for as long as they are set: the rest is drawn in strips, and the covered pixels are
    // not filled twice. None: the whole picture. Only where the picture is copied one to one onto
    // the pixels (upright, unflipped, unscaled); elsewhere it is drawn whole.
    void setHiddenRects(std::vector<Rect> rects) { hidden_ = std::move(rects); }
    const std::vector<Rect>& getHiddenRects() const { return hidden_; }

    // The frame name or file path shown (the node dump's "frame"); empty for an empty sprite.
    const std::string& frameName() const { return frameName_; }

    const char* typeName() const override { return "Sprite"; }
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

private:
    Ref<SpriteFrame> frame_;
    std::string frameName_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<Rect> hidden_;
};

}  // namespace eng

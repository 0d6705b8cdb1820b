#pragma once
// One picture of a texture pack (or a whole image file): where it lies in its shared atlas image,
// whether it is stored turned, and how its trimmed part sits inside the original picture.

#include <memory>
#include <string>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

class SpriteFrame {
public:
    // rect: the picture's place in the atlas (pixels, origin top-left) with its upright trimmed size;
    // offset: trimmed centre minus original centre, y up; originalSize: the untrimmed size.
    static Ref<SpriteFrame> create(std::string name, std::shared_ptr<const Image> atlas, Rect rect,
                                   bool rotated, Vec2 offset, Size originalSize);
    // The whole image as one untrimmed picture.
    static Ref<SpriteFrame> createWithImage(std::string name, std::shared_ptr<const Image> image);

    SpriteFrame(std::string name, std::shared_ptr<const Image> atlas, Rect rect, bool rotated, Vec2 offset,
                Size originalSize);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Image>& image() const { return image_; }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // Where the stored (trimmed) picture goes inside the original picture (origin bottom-left).
    Rect trimmedRect() const;
    // The atlas texture on this renderer, created at first use.
    const Texture* texture(Renderer& renderer) const;

private:
    std::string name_;
    std::shared_ptr<const Image> image_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
    mutable uint64_t rendererId_ = 0;
    mutable std::shared_ptr<Texture> texture_;
};

}  // namespace eng

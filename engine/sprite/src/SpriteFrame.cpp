#include "eng/sprite/SpriteFrame.h"

namespace eng {

SpriteFrame::SpriteFrame(std::string name, std::shared_ptr<const Image> atlas, Rect rect, bool rotated,
                         Vec2 offset, Size originalSize)
    : name_(std::move(name)),
      image_(std::move(atlas)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {}

Ref<SpriteFrame> SpriteFrame::create(std::string name, std::shared_ptr<const Image> atlas, Rect rect,
                                     bool rotated, Vec2 offset, Size originalSize) {
    return std::make_shared<SpriteFrame>(std::move(name), std::move(atlas), rect, rotated, offset,
                                         originalSize);
}

Ref<SpriteFrame> SpriteFrame::createWithImage(std::string name, std::shared_ptr<const Image> image) {
    const Size s = image ? Size(float(image->width), float(image->height)) : Size();
    return create(std::move(name), std::move(image), {0, 0, s.width, s.height}, false, {}, s);
}

Rect SpriteFrame::trimmedRect() const {
    const float w = rect_.size.width, h = rect_.size.height;
    return {(originalSize_.width - w) * 0.5f + offset_.x, (originalSize_.height - h) * 0.5f + offset_.y, w,
            h};
}

const Texture* SpriteFrame::texture(Renderer& renderer) const {
    if (rendererId_ != renderer.id() || !texture_) {
        texture_ = renderer.textureFor(image_);
        rendererId_ = renderer.id();
    }
    return texture_.get();
}

}  // namespace eng

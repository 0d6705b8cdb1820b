#pragma once
// One picture of a texture pack (or a whole image file): where it lies in its shared atlas image,
// whether it is stored turned, and how its trimmed part sits inside the original picture.

#include <chrono>
#include <memory>
#include <string>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

// The image a set of frames share. When it came from a file, its decoded pixels are kept only
// until a renderer has made its texture: from then on the texture is the one copy, and the file
// is decoded again should another renderer (or a caller of pixels()) need them.
class FramePicture {
public:
    // `source`: the file the pixels can be read from again (empty: they are always kept).
    explicit FramePicture(std::shared_ptr<const Image> image, std::string source = {});
    // A picture of known size whose pixels come later (decoded on another thread): it draws
    // nothing until setPixels.
    FramePicture(int width, int height);

    // Main thread: the pixels of a picture made without them; they must have its size.
    bool setPixels(std::shared_ptr<const Image> image);

    int width() const { return width_; }
    int height() const { return height_; }
    // The texture on this renderer, made (or finished) at the first call (main thread).
    const Texture* texture(Renderer& renderer);
    // Main thread, ahead of the first use: one step of making the texture, either making the
    // empty texture (one step on its own) or uploading rows until `deadline`. True once the
    // texture is complete.
    bool prepare(Renderer& renderer, std::chrono::steady_clock::time_point deadline);
    // The pixels: those held, else decoded afresh from the source; null when neither works.
    std::shared_ptr<const Image> pixels() const;
    bool holdsPixels() const { return image_ != nullptr; }
    // A texture (complete or being filled) exists on this renderer.
    bool hasTexture(const Renderer& renderer) const { return texture_ && rendererId_ == renderer.id(); }

private:
    std::shared_ptr<const Image> image_;
    std::string source_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    uint64_t rendererId_ = 0;
    std::shared_ptr<Texture> texture_;
    bool complete_ = false;  // every row of texture_ uploaded
    int rowsUploaded_ = 0;
    void finish(Renderer& renderer);
};

class SpriteFrame {
public:
    // rect: the picture's place in the atlas (pixels, origin top-left) with its upright trimmed size;
    // offset: trimmed centre minus original centre, y up; originalSize: the untrimmed size.
    static Ref<SpriteFrame> create(std::string name, std::shared_ptr<FramePicture> atlas, Rect rect,
                                   bool rotated, Vec2 offset, Size originalSize);
    static Ref<SpriteFrame> create(std::string name, std::shared_ptr<const Image> atlas, Rect rect,
                                   bool rotated, Vec2 offset, Size originalSize);
    // The whole image as one untrimmed picture.
    static Ref<SpriteFrame> createWithImage(std::string name, std::shared_ptr<FramePicture> image);
    static Ref<SpriteFrame> createWithImage(std::string name, std::shared_ptr<const Image> image);

    SpriteFrame(std::string name, std::shared_ptr<FramePicture> atlas, Rect rect, bool rotated, Vec2 offset,
                Size originalSize);

    const std::string& name() const { return name_; }
    // The shared atlas (frames of one pack share one).
    const std::shared_ptr<FramePicture>& picture() const { return picture_; }
    // The atlas's pixels (see FramePicture::pixels).
    std::shared_ptr<const Image> image() const { return picture_ ? picture_->pixels() : nullptr; }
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
    std::shared_ptr<FramePicture> picture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng

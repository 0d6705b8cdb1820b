#pragma once
// One picture of a texture pack (or a whole image file): where it lies in its shared atlas image,
// whether it is stored turned, and how its trimmed part sits inside the original picture.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    // A w x h picture whose pixels are only on file (its frames are drawn from their pieces).
    FramePicture(int w, int h, std::string source) : source_(std::move(source)), width_(w), height_(h) {}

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

// One picture of a texture pack, cut out of its atlas when the pack is read and kept compressed
// in memory (a few percent of its pixels' size). Its own texture is made when a screen needs it
// and may be dropped again once nothing shows it, so that only the pictures in use take texture
// memory rather than every atlas whole.
class FramePiece {
public:
    // The part [x, x + w) x [y, y + h) of the atlas, as stored (turned pictures stay turned).
    // Any thread. `pack`: compress now; otherwise the pixels are kept as they are until
    // packAhead (for a pack wanted at once, whose pictures are drawn before anything could pack
    // them). Null when the part does not lie inside the atlas.
    static std::shared_ptr<FramePiece> cut(const Image& atlas, int x, int y, int w, int h, bool pack = true);

    int width() const { return width_; }
    int height() const { return height_; }
    // The texture on this renderer; made now if there is none (main thread), from the pixels
    // unpacked ahead if they are ready.
    const Texture* texture(Renderer& renderer);
    // Any thread: unpacks the pixels now, for the main thread's next texture() to take.
    void unpackAhead();
    bool isUnpacked() const;
    // Main thread: pixels unpacked that are no longer wanted go (unless they are the only copy).
    void dropUnpacked();
    // Any thread: compresses pixels kept as they were cut.
    void packAhead();
    bool isPacked() const;
    bool hasTexture(const Renderer& renderer) const { return texture_ && rendererId_ == renderer.id(); }
    bool holdsTexture() const { return texture_ != nullptr; }
    void dropTexture() { texture_.reset(); }
    // What its texture takes, and what the compressed pixels take.
    size_t textureBytes() const { return size_t(width_) * size_t(height_) * 4; }
    size_t packedBytes() const;
    // The pixels; empty when they cannot be had.
    Image pixels() const;

    // The frame cache's bookkeeping (main thread): the last of its passes that found the piece on
    // stage, and whether unpacking or packing was asked of the worker.
    uint64_t lastUse = 0;
    bool unpackAsked = false, packAsked = false;

    FramePiece(int w, int h, bool opaque) : width_(w), height_(h), opaque_(opaque) {}
    ~FramePiece();
    FramePiece(const FramePiece&) = delete;
    FramePiece& operator=(const FramePiece&) = delete;

private:
    int width_, height_;
    bool opaque_;
    uint64_t rendererId_ = 0;
    std::shared_ptr<Texture> texture_;
    mutable std::mutex mutex_;
    // Guarded by mutex_; at least one is set.
    std::shared_ptr<const std::vector<uint8_t>> packed_;
    std::shared_ptr<const Image> unpacked_;
    std::int64_t counted_ = 0;  // what the memory count has of this piece's pixels
    void recount();             // with mutex_ held, after packed_ or unpacked_ changed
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

    // `piece`: the picture's own pixels when it has them (packs); it is then drawn from the
    // piece's texture instead of the atlas's.
    SpriteFrame(std::string name, std::shared_ptr<FramePicture> atlas, Rect rect, bool rotated, Vec2 offset,
                Size originalSize, std::shared_ptr<FramePiece> piece = nullptr);

    const std::string& name() const { return name_; }
    // The shared atlas (frames of one pack share one).
    const std::shared_ptr<FramePicture>& picture() const { return picture_; }
    // The atlas's pixels (see FramePicture::pixels).
    std::shared_ptr<const Image> image() const { return picture_ ? picture_->pixels() : nullptr; }
    const Rect& rect() const { return rect_; }
    // The picture's place in the texture that texture() gives: rect() in the atlas, or the same
    // size at the origin of its own piece.
    Rect textureRect() const { return piece_ ? Rect(0, 0, rect_.size.width, rect_.size.height) : rect_; }
    const std::shared_ptr<FramePiece>& piece() const { return piece_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // Where the stored (trimmed) picture goes inside the original picture (origin bottom-left).
    Rect trimmedRect() const;
    // The texture to draw from on this renderer (the piece's, else the atlas's), made at first use.
    const Texture* texture(Renderer& renderer) const;

private:
    std::string name_;
    std::shared_ptr<FramePicture> picture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
    std::shared_ptr<FramePiece> piece_;
};

}  // namespace eng

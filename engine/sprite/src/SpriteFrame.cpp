/*
 * Gives a sprite frame its texture and keeps the pixels behind it in as little memory as it can. A
 * SpriteFrame holds geometry and draws from its own FramePiece if it has one, otherwise from a
 * FramePicture that several frames may share. A piece moves between packed pixels, unpacked pixels
 * and a texture; its mutex guards the two pixel forms, so packing and unpacking can run on a
 * worker while the drawing side asks for the texture. A picture takes no lock: it uploads whole or
 * in slices, then lets its pixels go if a source file can give them again.
 */
#include "eng/sprite/SpriteFrame.h"

#include <zstd.h>

#include <cstring>

#include "eng/core/Log.h"
#include "eng/core/MemoryUse.h"
#include "eng/render/Png.h"

namespace eng {

namespace {
// The fastest level: atlases of flat drawn colours still shrink some twentyfold, and a screen's
// pictures come back in milliseconds.
constexpr int kPackLevel = 1;
}  // namespace

namespace {

std::shared_ptr<const std::vector<uint8_t>> compress(const Image& image) {
    std::vector<uint8_t> packed(ZSTD_compressBound(image.pixels.size()));
    const size_t n =
        ZSTD_compress(packed.data(), packed.size(), image.pixels.data(), image.pixels.size(), kPackLevel);
    if (ZSTD_isError(n)) {
        ENG_LOGE("picture %dx%d: %s", image.width, image.height, ZSTD_getErrorName(n));
        return nullptr;
    }
    // The buffer was sized for the worst case; resizing alone would keep all that memory
    // allocated.
    packed.resize(n);
    packed.shrink_to_fit();
    return std::make_shared<const std::vector<uint8_t>>(std::move(packed));
}

}  // namespace

// Here w and h are measured as the picture lies in the atlas, so for a rotated frame the caller
// swaps them first. Returns null for an empty or overhanging rectangle, or when packing fails. In
// an atlas 64 wide, x = 60 with w = 4 just fits; w = 5 does not.
std::shared_ptr<FramePiece> FramePiece::cut(const Image& atlas, int x, int y, int w, int h, bool pack) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > atlas.width || y + h > atlas.height) return nullptr;
    const size_t row = size_t(w) * 4;
    Image raw = Image::blank(w, h);
    bool opaque = true;
    for (int v = 0; v < h; ++v) {
        // Four bytes a pixel: with an atlas 100 wide, x = 10, y = 5 and v = 2, the row starts at
        // byte (7 * 100 + 10) * 4 = 2840.
        const uint8_t* from = &atlas.pixels[(size_t(y + v) * size_t(atlas.width) + size_t(x)) * 4];
        uint8_t* to = &raw.pixels[row * size_t(v)];
        std::memcpy(to, from, row);
        // Looks at alpha bytes only, and stops looking at the first that is not 255; the rows are
        // still copied.
        for (size_t i = 3; opaque && i < row; i += 4) opaque = to[i] == 255;
    }
    auto piece = std::make_shared<FramePiece>(w, h, opaque);
    std::lock_guard lock(piece->mutex_);
    if (pack) {
        piece->packed_ = compress(raw);
        if (!piece->packed_) return nullptr;
    } else {
        piece->unpacked_ = std::make_shared<const Image>(std::move(raw));
    }
    piece->recount();
    return piece;
}

FramePiece::~FramePiece() {
    memory::add(memory::Kind::Pieces, -counted_);
}

// The caller holds mutex_. Only the change since the last count is reported: 40000 unpacked bytes
// joined by 2000 packed ones add 2000, and dropping the unpacked ones then adds -40000.
void FramePiece::recount() {
    const std::int64_t now =
        std::int64_t((packed_ ? packed_->size() : 0) + (unpacked_ ? unpacked_->pixels.size() : 0));
    memory::add(memory::Kind::Pieces, now - counted_);
    counted_ = now;
}

size_t FramePiece::packedBytes() const {
    std::lock_guard lock(mutex_);
    return packed_ ? packed_->size() : 0;
}

bool FramePiece::isPacked() const {
    std::lock_guard lock(mutex_);
    return packed_ != nullptr;
}

// Returns a copy, or an empty image on failure. Decompression runs outside the lock so that other
// threads need not wait for it; the local pointer keeps the packed bytes alive meanwhile.
Image FramePiece::pixels() const {
    std::shared_ptr<const std::vector<uint8_t>> packed;
    {
        std::lock_guard lock(mutex_);
        if (unpacked_) return *unpacked_;
        packed = packed_;
    }
    Image out = Image::blank(width_, height_);
    const size_t n =
        packed ? ZSTD_decompress(out.pixels.data(), out.pixels.size(), packed->data(), packed->size()) : 0;
    if (!packed || ZSTD_isError(n) || n != out.pixels.size()) {
        ENG_LOGE("picture %dx%d: cannot unpack its pixels", width_, height_);
        return {};
    }
    return out;
}

void FramePiece::unpackAhead() {
    if (isUnpacked()) return;
    // pixels() takes mutex_ itself, so it has to run before the lock below.
    Image image = pixels();
    if (image.empty()) return;
    std::lock_guard lock(mutex_);
    unpacked_ = std::make_shared<const Image>(std::move(image));
    recount();
}

// Compresses outside the lock, from a shared hold on the pixels. If that fails, packed_ stays null
// and the unpacked pixels remain the piece's only copy.
void FramePiece::packAhead() {
    std::shared_ptr<const Image> raw;
    {
        std::lock_guard lock(mutex_);
        if (packed_ || !unpacked_) return;
        raw = unpacked_;
    }
    auto packed = compress(*raw);
    std::lock_guard lock(mutex_);
    packed_ = std::move(packed);
    recount();
}

bool FramePiece::isUnpacked() const {
    std::lock_guard lock(mutex_);
    return unpacked_ != nullptr;
}

void FramePiece::dropUnpacked() {
    std::lock_guard lock(mutex_);
    // Without a packed copy these are the only pixels, so they stay.
    if (packed_) unpacked_.reset();
    recount();
    unpackAsked = false;
}

const Texture* FramePiece::texture(Renderer& renderer) {
    if (hasTexture(renderer)) return texture_.get();
    texture_.reset();
    std::shared_ptr<const Image> image;
    {
        std::lock_guard lock(mutex_);
        // This hold keeps the pixels for the upload after the member lets them go.
        image = unpacked_;
        if (packed_) unpacked_.reset();  // the texture and the packed pixels are enough
        recount();
    }
    unpackAsked = false;
    // Nothing was unpacked ahead, so the caller waits for the decompression here.
    if (!image) {
        Image got = pixels();
        if (got.empty()) return nullptr;
        image = std::make_shared<const Image>(std::move(got));
    }
    auto empty = renderer.createEmptyTexture(width_, height_, opaque_);
    if (empty) {
        renderer.uploadRows(*empty, *image, 0, height_);
        texture_ = std::move(empty);
    } else {
        texture_ = renderer.createTexture(*image);
    }
    rendererId_ = renderer.id();
    return texture_.get();
}

FramePicture::FramePicture(std::shared_ptr<const Image> image, std::string source)
    : image_(std::move(image)), source_(std::move(source)) {
    if (image_) width_ = image_->width, height_ = image_->height;
    // Known now, while the pixels are at hand (packs are made on the decoder thread).
    if (image_ && !source_.empty()) opaque_ = image_->isOpaque();
}

FramePicture::FramePicture(int width, int height) : width_(width), height_(height) {}

// Takes pixels once, and only at the exact size declared: a 64x64 picture refuses 64x32. Dropping
// the texture makes the next texture() call build one from the new pixels.
bool FramePicture::setPixels(std::shared_ptr<const Image> image) {
    if (image_ || !image || image->width != width_ || image->height != height_) return false;
    image_ = std::move(image);
    texture_.reset();
    rendererId_ = 0;
    return true;
}

const Texture* FramePicture::texture(Renderer& renderer) {
    if (rendererId_ == renderer.id() && texture_) {
        // prepare() may have uploaded only some rows; the rest go up now, before the texture is
        // handed out.
        if (!complete_) finish(renderer);
        return texture_.get();
    }
    texture_.reset();
    rendererId_ = renderer.id();
    complete_ = true;
    if (source_.empty()) {
        // Kept pixels: the renderer's cache shares one texture among frames made of one image.
        texture_ = renderer.textureFor(image_);
        return texture_.get();
    }
    auto image = pixels();
    if (!image) return nullptr;
    texture_ = renderer.createTexture(*image);
    // Let go only once the texture exists, so a failed attempt can be repeated without reading the
    // file.
    if (texture_) image_.reset();
    return texture_.get();
}

// Meant to be called repeatedly until it returns true. The call that creates the empty texture
// uploads nothing; later calls add slices until the deadline. True means there is nothing left to
// spread out, even if no texture could be made.
bool FramePicture::prepare(Renderer& renderer, std::chrono::steady_clock::time_point deadline) {
    if (rendererId_ == renderer.id() && texture_ && complete_) return true;
    if (rendererId_ != renderer.id() || !texture_) {
        // Slicing needs pixels in memory that belong to a source file; other pictures are made
        // whole at once.
        if (source_.empty() || !image_) {
            texture(renderer);
            return true;
        }
        texture_ = renderer.createEmptyTexture(width_, height_, opaque_);
        rendererId_ = renderer.id();
        rowsUploaded_ = 0;
        complete_ = false;
        if (!texture_) {
            texture(renderer);  // this backend makes textures whole
            return true;
        }
        return false;
    }
    // Slices of rows small enough that one never costs a frame much.
    constexpr int kRows = 128;
    // The clock is read before each slice, so the last one may overrun the deadline. For 300 rows
    // the counter goes 128, 256, 384, and finish() sets it back to 300.
    while (rowsUploaded_ < height_ && std::chrono::steady_clock::now() < deadline) {
        renderer.uploadRows(*texture_, *image_, rowsUploaded_, kRows);
        rowsUploaded_ += kRows;
    }
    if (rowsUploaded_ < height_) return false;
    finish(renderer);
    return true;
}

// Uploads whatever rows remain in one go: 172 if 128 of 300 are done, none when prepare() got
// through them all.
void FramePicture::finish(Renderer& renderer) {
    if (image_ && rowsUploaded_ < height_)
        renderer.uploadRows(*texture_, *image_, rowsUploaded_, height_ - rowsUploaded_);
    rowsUploaded_ = height_;
    complete_ = true;
    if (!source_.empty()) image_.reset();  // the texture is the one copy now
}

// A picture read again is not stored, so each call after the release decodes the file anew. Null
// if there is neither image nor source.
std::shared_ptr<const Image> FramePicture::pixels() const {
    if (image_ || source_.empty()) return image_;
    auto image = loadPngFile(source_);
    if (!image) {
        ENG_LOGE("%s: cannot read the picture again", source_.c_str());
        return nullptr;
    }
    return std::make_shared<const Image>(std::move(*image));
}

SpriteFrame::SpriteFrame(std::string name, std::shared_ptr<FramePicture> atlas, Rect rect, bool rotated,
                         Vec2 offset, Size originalSize, std::shared_ptr<FramePiece> piece)
    : name_(std::move(name)),
      picture_(std::move(atlas)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize),
      piece_(std::move(piece)) {}

Ref<SpriteFrame> SpriteFrame::create(std::string name, std::shared_ptr<FramePicture> atlas, Rect rect,
                                     bool rotated, Vec2 offset, Size originalSize) {
    return std::make_shared<SpriteFrame>(std::move(name), std::move(atlas), rect, rotated, offset,
                                         originalSize);
}

Ref<SpriteFrame> SpriteFrame::create(std::string name, std::shared_ptr<const Image> atlas, Rect rect,
                                     bool rotated, Vec2 offset, Size originalSize) {
    return create(std::move(name), std::make_shared<FramePicture>(std::move(atlas)), rect, rotated, offset,
                  originalSize);
}

Ref<SpriteFrame> SpriteFrame::createWithImage(std::string name, std::shared_ptr<FramePicture> image) {
    // The size is read before the picture is moved from; a null picture gives a frame of zero
    // size.
    const Size s = image ? Size(float(image->width()), float(image->height())) : Size();
    return create(std::move(name), std::move(image), {0, 0, s.width, s.height}, false, {}, s);
}

Ref<SpriteFrame> SpriteFrame::createWithImage(std::string name, std::shared_ptr<const Image> image) {
    return createWithImage(std::move(name), std::make_shared<FramePicture>(std::move(image)));
}

// The offset runs from the original picture's centre to the trimmed part's centre. An original of
// 100x80 with a 60x40 part and offset (5, -10) gives x = 20 + 5 = 25 and y = 20 - 10 = 10.
Rect SpriteFrame::trimmedRect() const {
    const float w = rect_.size.width, h = rect_.size.height;
    return {(originalSize_.width - w) * 0.5f + offset_.x, (originalSize_.height - h) * 0.5f + offset_.y, w,
            h};
}

const Texture* SpriteFrame::texture(Renderer& renderer) const {
    // A frame with a piece never asks for the atlas's texture, even if the piece yields null.
    if (piece_) return piece_->texture(renderer);
    return picture_ ? picture_->texture(renderer) : nullptr;
}

}  // namespace eng

/*
 * Turns images into PNG bytes and back in memory, leaving file access to Files. savePng checks the
 * pixel buffer, encodes it and writes the result; loadPngFile reads the bytes and passes them to
 * loadPng. There libpng pulls its input through a MemoryReader, and an error in either callback or
 * in libpng jumps back to loadPng, which frees the decoder and returns nullopt.
 */
#include "eng/render/Png.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace eng {

namespace {

// PNGs go through libpng's simplified interface: straight RGBA8 in memory, no shared state between
// threads (decoders run on workers while the main thread makes surfaces and textures).
std::optional<std::vector<unsigned char>> encodePng(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first call writes nothing and only finds the size to allocate. A row stride of 0 means
    // tightly packed rows, top row first.
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
        ENG_LOGW("could not encode a PNG: %s", png.message);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        ENG_LOGW("could not encode a PNG: %s", png.message);
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace

bool savePng(const Image& image, const std::string& path) {
    // Encoding reads width * height * 4 bytes without knowing the vector's size, so a 2 x 2 image
    // with fewer than 16 bytes is refused here.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) return false;
    auto bytes = encodePng(image);
    if (!bytes) return false;
    return Files::writeFileDurably(
        path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

namespace {

// at never passes size, so size - at cannot wrap: with 10 bytes and at 8, a read of 4 finds 2 left
// and fails.
struct MemoryReader {
    const unsigned char* data;
    size_t size, at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // A short read is an error: libpng never "skips" bytes that are not there.
    if (n > r->size - r->at) png_error(png, "read past the end");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

// libpng requires that an error handler does not return, so this jumps to the setjmp in loadPng.
void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

std::optional<Image> loadPng(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    // libpng's own reader with the usual expansions into straight RGBA8, rows straight into the
    // image: one decoder state per call, nothing shared between threads.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    std::optional<Image> image;
    std::vector<png_bytep> rows;
    // Errors raised from here on land in this branch, the one place that frees both structures
    // after a failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pictures without alpha or tRNS get 255 as their fourth byte. A 16-bit grey pixel thus goes
    // from 2 bytes to 1, then 3, then 4.
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations above, so that the row size checked below is the expanded
    // one.
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Rows are decoded straight into the image, so a row of any other size would not fit its
    // place: width 10 needs exactly 40 bytes.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row size");
    image = Image::blank(int(w), int(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &image->pixels[size_t(y) * size_t(w) * 4];
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

void releasePngThreadState() {
    SDL_TLSCleanup();
}

std::optional<Image> loadPngFile(const std::string& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) return std::nullopt;
    return loadPng(*bytes);
}

}  // namespace eng

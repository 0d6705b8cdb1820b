// PNG decoding: every kind of PNG (grey, RGB, palettes with transparency) comes out as straight
// RGBA8, and decoders on worker threads share nothing with the main thread's drawing.

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PixelFixtures.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"

namespace eng {
namespace {

using namespace eng::testing;

// A 2 x 1 PNG written by libpng in the given format from those pixel bytes (and palette).
std::vector<unsigned char> pngOf(png_uint_32 format, const std::vector<unsigned char>& pixels,
                                 const std::vector<unsigned char>& palette = {}) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = 2;
    png.height = 1;
    png.format = format;
    png.colormap_entries = png_uint_32(palette.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = palette.empty() ? nullptr : palette.data();
    EXPECT_TRUE(png_image_write_get_memory_size(png, size, 0, pixels.data(), 0, map));
    std::vector<unsigned char> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, map));
    bytes.resize(size);
    return bytes;
}

TEST(PngIn, EveryKindOfPngDecodesToStraightRgba) {
    const struct {
        const char* kind;
        std::vector<unsigned char> bytes;
        Color4B left, right;
    } cases[] = {
        {"grey", pngOf(PNG_FORMAT_GRAY, {0, 200}), {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey and alpha", pngOf(PNG_FORMAT_GA, {90, 128, 255, 0}), {90, 90, 90, 128}, {255, 255, 255, 0}},
        {"RGB", pngOf(PNG_FORMAT_RGB, {255, 0, 0, 10, 20, 30}), {255, 0, 0, 255}, {10, 20, 30, 255}},
        {"RGBA",
         pngOf(PNG_FORMAT_RGBA, {1, 2, 3, 4, 250, 251, 252, 253}),
         {1, 2, 3, 4},
         {250, 251, 252, 253}},
        {"palette with transparency",
         pngOf(PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {0, 0, 255, 255, 40, 80, 120, 60}),
         {40, 80, 120, 60},
         {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        auto image = loadPng(c.bytes);
        ASSERT_TRUE(image) << c.kind;
        ASSERT_EQ(image->width, 2) << c.kind;
        ASSERT_EQ(image->height, 1) << c.kind;
        EXPECT_EQ(image->at(0, 0), c.left) << c.kind;
        EXPECT_EQ(image->at(1, 0), c.right) << c.kind;
    }
}

// Workers decode (as the pack decoder, the web view and downloaded pictures do) while the main
// thread makes pictures and draws them. Run under the tsan preset, any state the decoder shares
// with drawing shows as a report; everywhere the pictures must come out whole.
TEST(PngIn, WorkersDecodeWhileTheMainThreadDraws) {
    const std::vector<unsigned char> bytes = pngOf(PNG_FORMAT_RGBA, {9, 8, 7, 255, 1, 2, 3, 4});
    auto device = RenderDevice::create({.width = 32, .height = 32, .headless = true});
    ASSERT_TRUE(device);
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto image = loadPng(bytes);
                if (!image || image->at(0, 0) != Color4B{9, 8, 7, 255} ||
                    image->at(1, 0) != Color4B{1, 2, 3, 4})
                    ++wrong;
            }
            releasePngThreadState();
        });
    for (int i = 0; i < 100; ++i) {
        auto texture = device->renderer().createTexture(solid(8 + i % 5, 8, kRed));
        device->beginFrame(kBlack);
        if (texture)
            device->renderer().drawTexture(*texture, Rect(0, 0, 8, 8), false, Rect(0, 0, 8, 8), Affine(),
                                           kWhite, BlendMode::Normal);
        device->endFrame();
        (void)device->readPixels();
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace eng

// Render targets (pictures drawn off screen and read back) and PNG files with alpha.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PixelFixtures.h"
#include "eng/core/Files.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"
#include "support/ScratchDir.h"

namespace eng {
namespace {

using namespace eng::testing;
namespace fs = std::filesystem;

// Checks drawing into nested off-screen targets, saving and loading PNG files, and which device
// counts as the current one. In the target tests, beginTarget redirects the frame's renderer to a
// new picture, and endTarget returns that picture and restores the surface, clip and scale used
// before. Targets therefore close in reverse order, inside beginFrame and endFrame. The returned
// images are read with at(), whose row 0 is the top, although drawing counts from the bottom. The
// PNG tests need no device and work in scratch directories.
class TargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const bool window = std::getenv("KELVARA_TEST_WINDOW") != nullptr;  // see draw_test.cpp
        device = RenderDevice::create({.width = 64, .height = 64, .headless = !window, .vsync = false});
        ASSERT_TRUE(device);
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(TargetTest, TargetKeepsStraightAlphaAndBottomLeftOrigin) {
    device->beginFrame(kBlack);
    device->beginTarget(4, 3, kClear);
    Renderer& r = device->renderer();
    r.fillRect({0, 0, 2, 1}, Affine::identity(), {255, 0, 0, 128}, BlendMode::Normal);  // bottom-left corner
    r.fillRect({3, 2, 1, 1}, Affine::identity(), kGreen, BlendMode::Normal);            // top-right pixel
    r.fillRect({0, 2, 1, 1}, Affine::identity(), {0, 0, 255, 64}, BlendMode::Normal);
    r.fillRect({0, 2, 1, 1}, Affine::identity(), {0, 0, 255, 64}, BlendMode::Normal);  // two layers
    Image img = device->endTarget();
    device->endFrame();
    ASSERT_EQ(img.width, 4);
    ASSERT_EQ(img.height, 3);
    // Drawn at y 0 and read in row 2, the bottom of three. Red stays 255 beside alpha 128:
    // multiplied by its alpha it would read 128.
    EXPECT_TRUE(near(img.at(0, 2), {255, 0, 0, 128}, 2)) << str(img.at(0, 2));
    EXPECT_TRUE(near(img.at(1, 2), {255, 0, 0, 128}, 2));
    EXPECT_EQ(img.at(2, 2), kClear);
    EXPECT_EQ(img.at(3, 0), kGreen);
    // 64 over 64: alpha 64 + 64 * (1 - 64/255) = 112, colour still pure blue.
    EXPECT_TRUE(near(img.at(0, 0), {0, 0, 255, 112}, 3)) << str(img.at(0, 0));
    EXPECT_EQ(img.at(1, 1), kClear);
}

TEST_F(TargetTest, FrameDrawingResumesUnchangedAfterATarget) {
    device->setDesignToPixels(2.f, {0, 0});
    device->beginFrame(kBlack);
    Renderer& r = device->renderer();
    r.pushClip({0, 0, 16, 32});  // left half of the frame
    // At scale 2 this covers pixels 0..16 across and the full height of 64.
    r.fillRect({0, 0, 8, 32}, Affine::identity(), kGreen, BlendMode::Normal);
    device->beginTarget(8, 8, kClear);
    r.fillRect({0, 0, 8, 8}, Affine::identity(), kRed, BlendMode::Normal);  // not clipped by the frame's clip
    Image inner = device->endTarget();
    // Covers pixels 16..64 across, but the restored clip must stop it at 32. The probe at (24,32)
    // also proves the scale: at scale 1 the fill would end below pixel row 32 and leave it black.
    r.fillRect({8, 0, 24, 32}, Affine::identity(), kBlue, BlendMode::Normal);  // clip and scale are back
    r.popClip();
    device->endFrame();
    Image img = device->readPixels();
    EXPECT_EQ(inner.at(7, 0), kRed);
    EXPECT_EQ(pixelAt(img, {8, 32}), kGreen);
    EXPECT_EQ(pixelAt(img, {24, 32}), kBlue);
    EXPECT_EQ(pixelAt(img, {40, 32}), kBlack);  // outside the clip
    EXPECT_EQ(pixelAt(img, {60, 60}), kBlack);
}

TEST_F(TargetTest, TargetsNest) {
    device->beginFrame(kBlack);
    Renderer& r = device->renderer();
    device->beginTarget(4, 4, kClear);
    r.fillRect({0, 0, 4, 4}, Affine::identity(), kRed, BlendMode::Normal);
    // The white clear belongs to the inner target alone; the red already drawn in the outer one
    // has to survive it.
    device->beginTarget(2, 2, kWhite);
    r.fillRect({0, 0, 1, 1}, Affine::identity(), kBlue, BlendMode::Normal);
    Image inner = device->endTarget();
    // Goes to the outer target again, so it shows at the bottom left of that picture, at(0,3).
    r.fillRect({0, 0, 1, 1}, Affine::identity(), kGreen, BlendMode::Normal);
    Image outer = device->endTarget();
    device->endFrame();
    EXPECT_EQ(inner.at(0, 1), kBlue);
    EXPECT_EQ(inner.at(1, 0), kWhite);
    EXPECT_EQ(outer.at(0, 3), kGreen);
    EXPECT_EQ(outer.at(3, 0), kRed);
    // An endTarget without an open target gives an empty image instead of failing.
    EXPECT_EQ(device->endTarget().width, 0) << "no target left";
}

TEST(Png, RoundTripKeepsEveryChannel) {
    Image img = Image::blank(5, 2);
    // Includes a colour with alpha 0 and one with alpha 1, which would be lost or coarsened if the
    // file stored colour multiplied by alpha.
    const Color4B px[] = {
        {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 1}, {12, 34, 56, 0}, {200, 100, 50, 77}};
    for (int x = 0; x < 5; ++x) {
        img.set(x, 0, px[x]);
        // The second row runs backwards, so swapped or repeated rows cannot pass.
        img.set(x, 1, px[4 - x]);
    }
    const support::ScratchDir scratch{"png"};
    const std::string dir = scratch.path;
    const std::string path = dir + "/round.png";
    ASSERT_TRUE(savePng(img, path));
    auto back = loadPngFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 5);
    ASSERT_EQ(back->height, 2);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(back->at(x, 0), px[x]) << x;
        EXPECT_EQ(back->at(x, 1), px[4 - x]) << x;
    }
}

TEST(Png, OverwritesInPlaceAndLeavesNoTemporaryFile) {
    const support::ScratchDir scratch{"png"};
    const std::string dir = scratch.path;
    const std::string path = dir + "/card.png";
    ASSERT_TRUE(savePng(solid(3, 3, kRed), path));
    // The second picture has another size and colour, so leftovers of the first would show.
    ASSERT_TRUE(savePng(solid(2, 1, kGreen), path));
    auto back = loadPngFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->at(1, 0), kGreen);
    // One entry in the directory means that only card.png remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(Png, FailuresAreReportedNotThrown) {
    const support::ScratchDir scratch{"png"};
    const std::string dir = scratch.path;
    EXPECT_FALSE(savePng(solid(2, 2, kRed), dir + "/missing/dir/x.png"));
    EXPECT_FALSE(savePng(Image{}, dir + "/empty.png"));
    // Neither failed save may leave a file or create a directory.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(loadPng({}));
    EXPECT_FALSE(loadPng({'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    {
        // The inner scope closes the stream, so the bytes are on disk before loadPngFile reads
        // them. The file ends after the first chunk's length, before its type.
        std::ofstream cut(dir + "/cut.png", std::ios::binary);
        const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
        cut.write(reinterpret_cast<const char*>(sig), sizeof sig);
    }
    EXPECT_FALSE(loadPngFile(dir + "/cut.png"));
    EXPECT_FALSE(loadPngFile(dir + "/nothing.png"));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(RenderDeviceCreate, FallsBackToOffscreenWithoutADisplay) {
    // ctest runs with the dummy video driver: nothing could be shown.
    auto device = RenderDevice::create({.width = 40, .height = 30, .headless = false});
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isHeadless());
    EXPECT_EQ(device->nativeWindow(), nullptr);
    EXPECT_EQ(device->pixelSize(), Size(40, 30));
    EXPECT_EQ(RenderDevice::current(), device.get());
    {
        // The newest device becomes the current one; when it is destroyed at the end of this
        // scope, current() must not keep pointing at it.
        auto second = RenderDevice::create({.width = 8, .height = 8, .headless = true});
        EXPECT_EQ(RenderDevice::current(), second.get());
    }
    EXPECT_EQ(RenderDevice::current(), device.get()) << "back to the one still alive";
    device.reset();
    EXPECT_EQ(RenderDevice::current(), nullptr);
}

}  // namespace
}  // namespace eng

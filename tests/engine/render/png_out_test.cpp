// PNG files written when the disk is full: either the whole picture is there under its name, or
// nothing is (and no temporary file stays behind).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "eng/render/Png.h"
#include "eng/render/PngHeader.h"
#include "support/FullDisk.h"
#include "support/ScratchDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Noise does not compress: its PNG is about as large as its pixels.
Image noise(int w, int h) {
    Image img = Image::blank(w, h);
    std::mt19937 rng(7);
    for (auto& p : img.pixels) p = static_cast<uint8_t>(rng());
    return img;
}

size_t filesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

class PngOut : public ::testing::Test {
protected:
    support::ScratchDir scratch{"png-out"};
    const fs::path dir = scratch.path;
};

TEST_F(PngOut, FullDiskLeavesNoFileAndReportsFailure) {
    const Image card = noise(200, 200);  // about 160 KB of PNG
    struct Case {
        const char* name;
        size_t bytesLeft;
    };
    for (const Case& c : {Case{"no space at all", 0}, Case{"some space, not enough", 100 * 1024}}) {
        const fs::path target = dir / "Sorelda-1.png";
        bool ok = true;
        {
            support::FullDisk full(c.bytesLeft);
            ok = savePng(card, target.string());
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(fs::exists(target)) << c.name << ": no empty or cut-off card is kept";
        EXPECT_EQ(filesIn(dir), 0u) << c.name << ": the temporary file is gone";
    }
}

TEST_F(PngOut, EnoughSpaceWritesTheWholePictureAndReplacesNothingOnFailure) {
    const fs::path target = dir / "card.png";
    const Image small = noise(8, 8);
    ASSERT_TRUE(savePng(small, target.string()));
    const auto before = fs::file_size(target);
    {
        // A later, larger save that does not fit keeps the earlier file whole.
        support::FullDisk full(before + 1000);
        EXPECT_FALSE(savePng(noise(200, 200), target.string()));
    }
    EXPECT_EQ(fs::file_size(target), before);
    auto back = loadPngFile(target.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, small.pixels);
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(PngHeader, SizeComesFromTheHeaderAlone) {
    const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                    'I',  'H', 'D', 'R', 0,    0,    0x4e, 0x20, 0, 0, 0, 7};
    auto s = readPngSize(head, sizeof head);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 20000u);
    EXPECT_EQ(s->height, 7u);
    EXPECT_FALSE(pngFits(*s, 4096, 4096));
    EXPECT_TRUE(pngFits(*s, 20000, 7));
    EXPECT_FALSE(readPngSize(head, 23)) << "cut short";
    unsigned char other[24];
    std::copy(std::begin(head), std::end(head), other);
    other[12] = 'X';
    EXPECT_FALSE(readPngSize(other, sizeof other)) << "first chunk not IHDR";
    EXPECT_FALSE(pngFits(PngSize{0, 5}, 10, 10)) << "empty";
}

// Found by fuzzing: a chunk whose length points 1.7 GB past the end of a 166-byte file kept the
// decoder reading nothing for seconds. Pictures from outside must have every chunk inside their
// bytes, up to IEND, before the decoder sees them.
TEST(PngHeader, ChunksMustStayInsideTheBytes) {
    const std::string path = (fs::temp_directory_path() / "png_chunks.png").string();
    ASSERT_TRUE(savePng(noise(3, 2), path));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    ASSERT_TRUE(checkOutsidePng(good.data(), good.size(), 16, 16));
    EXPECT_FALSE(checkOutsidePng(good.data(), good.size(), 2, 16)) << "wider than allowed";
    EXPECT_FALSE(checkOutsidePng(good.data(), good.size() - 1, 16, 16)) << "cut off in IEND";

    // The signature and IHDR, then a chunk of 0x6a6a6a6a bytes with 120 of them present.
    std::vector<unsigned char> reaching(33 + 8 + 120, 'j');
    std::copy(good.begin(), good.begin() + 33, reaching.begin());
    std::fill(reaching.begin() + 33, reaching.begin() + 37, 0x6a);
    EXPECT_FALSE(pngChunksWithin(reaching.data(), reaching.size()));
    EXPECT_FALSE(checkOutsidePng(reaching.data(), reaching.size(), 16, 16));
}

}  // namespace
}  // namespace eng

// Downloaded pictures decoded off the main thread: a frame sized from the header at once, drawing
// nothing until the decoder's pixels arrive through the main thread's queue; files refused before
// any decoding; a file replaced under its name decoded again.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eng/core/MainThread.h"
#include "eng/render/Png.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/sprite/Sprite.h"
#include "support/RecordingRenderer.h"
#include "support/ScratchDir.h"

namespace eng {
namespace {

// Asks PictureDecoder for frames of PNG files in a scratch folder and checks the stages: a refused
// file gives null, an accepted one a frame with the header's size but no pixels, and the pixels
// come in when main_thread::drain() takes the decoder's result. So the usual order is frame(),
// waitIdle(), drain(). Decoder and queue are shared between tests, which is why TearDown empties
// them. The limits are 65536 bytes and 256 by 256 pixels.
constexpr PictureLimits kLimits{64 * 1024, 256, 256};

// Holds the decoder for the scope: the pictures are "on their way".
struct HeldDecoder {
    HeldDecoder() { PictureDecoder::holdForTests(true); }
    // Released in a destructor so that a failed ASSERT, which returns early, still lets the
    // decoder go before TearDown waits for it.
    ~HeldDecoder() { PictureDecoder::holdForTests(false); }
};

class PictureDecoderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The order matters: work under way is finished, then the queue is emptied, then the
        // decoder forgets its pictures. Otherwise a late result could land in the next test. The
        // scratch folder is a member and outlives this.
        PictureDecoder::waitIdle();
        main_thread::drain();
        PictureDecoder::clearForTests();
    }
    std::string picture(const std::string& name, int w, int h) {
        const std::string path = dir / name;
        EXPECT_TRUE(savePng(Image::blank(w, h), path));
        return path;
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static void arrive() {
        PictureDecoder::waitIdle();
        main_thread::drain();
    }
    static size_t drawsOf(const Ref<SpriteFrame>& frame) {
        support::RecordingRenderer r;
        auto sprite = Sprite::createWithSpriteFrame(frame);
        r.drawTree(*sprite);
        return r.textures.size();
    }
    support::ScratchDir dir{"pictures"};
};

TEST_F(PictureDecoderTest, AFrameIsSizedAtOnceAndShowsItsPixelsOnceTheyArrive) {
    const std::string path = picture("icon.png", 200, 120);
    Ref<SpriteFrame> frame;
    {
        HeldDecoder held;
        frame = PictureDecoder::frame(path, kLimits);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->name(), path);
        EXPECT_EQ(frame->originalSize(), Size(200, 120)) << "a screen can lay it out before the pixels come";
        EXPECT_FALSE(frame->picture()->holdsPixels()) << "nothing decoded on the calling thread";
        EXPECT_EQ(drawsOf(frame), 0u) << "an empty place until then";
        main_thread::drain();
        EXPECT_FALSE(frame->picture()->holdsPixels());
    }
    PictureDecoder::waitIdle();
    EXPECT_FALSE(frame->picture()->holdsPixels()) << "the pixels wait for the main thread's queue";
    main_thread::drain();
    ASSERT_TRUE(frame->picture()->holdsPixels());
    EXPECT_EQ(drawsOf(frame), 1u);

    EXPECT_EQ(PictureDecoder::frame(path, kLimits), frame) << "kept: the next screen shows it at once";
}

TEST_F(PictureDecoderTest, AFileReplacedUnderItsNameIsDecodedAgain) {
    const std::string path = picture("unit1.png", 40, 40);
    auto first = PictureDecoder::frame(path, kLimits);
    arrive();
    ASSERT_TRUE(first->picture()->holdsPixels());

    // A later download puts its file in place by renaming, as the downloader does.
    const std::string next = picture("unit1.png.part", 80, 30);
    std::filesystem::rename(next, path);
    auto second = PictureDecoder::frame(path, kLimits);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->originalSize(), Size(80, 30));
    arrive();
    EXPECT_TRUE(second->picture()->holdsPixels());

    std::filesystem::remove(path);
    EXPECT_EQ(PictureDecoder::frame(path, kLimits), nullptr) << "a file gone is no picture";
}

TEST_F(PictureDecoderTest, FilesPastTheLimitsOrNoPngAreRefusedBeforeAnyDecoding) {
    const std::string good = bytesOf(picture("good.png", 8, 8));
    std::string bomb = good;
    const char side[4] = {0, 0, 0x4e, 0x20};  // 20000 x 20000 in the header of an 8 x 8 picture
    // In a PNG the width stands at byte 16 and the height at byte 20, after the 8-byte signature
    // and the length and type of IHDR; 0x4e20 is 20000, far over 256.
    bomb.replace(16, 4, side, 4);
    bomb.replace(20, 4, side, 4);
    // The fourth has a good header but runs past 65536 bytes by the whole length of good; the
    // fifth stops after the width, before the height.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no PNG", "<html><body>Not Found</body></html>"},
        {"empty", ""},
        {"a bomb's header", bomb},
        {"too many bytes", good + std::string(kLimits.maxBytes, '\0')},
        {"cut in its header", good.substr(0, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureDecoder::frame(file("bad.png", c.bytes), kLimits), nullptr) << c.what;
    EXPECT_EQ(PictureDecoder::frame(dir / "missing.png", kLimits), nullptr);
    EXPECT_EQ(PictureDecoder::frame(dir.path, kLimits), nullptr) << "a folder";
}

// The header promises a fitting picture but the rest is not one: the frame keeps its size and
// stays empty, and the screen carries on.
TEST_F(PictureDecoderTest, APictureBrokenPastItsHeaderStaysAnEmptyPlace) {
    const std::string good = bytesOf(picture("good.png", 16, 16));
    std::string reaching = good.substr(0, 33);  // signature and IHDR
    // The length field reads 0x6a6a6a6a, about 1.8 billion bytes, while 100 follow.
    reaching += std::string("\x6a\x6a\x6a\x6aIDAT", 8) + std::string(100, 'j');
    std::string garbled = good;
    // Starts at 41, past IHDR (33) and the next chunk's length and type (8), and leaves the last
    // 16 bytes, a checksum and the 12-byte IEND, so the header and the end of the file stay as
    // they were.
    for (size_t i = 41; i + 16 < garbled.size(); ++i) garbled[i] = char(i * 7);
    for (const auto& [what, bytes] :
         {std::pair{"a chunk reaching past the end", reaching},
          std::pair{"cut off", good.substr(0, good.size() - 6)}, std::pair{"garbled data", garbled}}) {
        const std::string path = file(std::string(what) + ".png", bytes);
        auto frame = PictureDecoder::frame(path, kLimits);
        ASSERT_NE(frame, nullptr) << what;
        EXPECT_EQ(frame->originalSize(), Size(16, 16)) << what;
        // Lets the decoder try first; before that, an empty frame would prove nothing.
        arrive();
        EXPECT_FALSE(frame->picture()->holdsPixels()) << what;
        EXPECT_EQ(drawsOf(frame), 0u) << what;
    }
}

}  // namespace
}  // namespace eng

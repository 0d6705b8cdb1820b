/*
 * Checks the trimming of transparent borders, the packing of trimmed rectangles onto pages, and
 * the property list text that describes a page. Images are built in memory as 32-bit pixels with
 * alpha in the top byte. The trim rectangle gives a frame its size and centre offset, packing
 * gives it a page and a position, and the text reports both. The trim cases pin down the parity of
 * the borders because the offset halves them and has to stay a whole number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelvara/TexturePacker.h"

using texpack::Rect;

namespace {

// A w x h image, transparent except for the rectangle `solid`.
std::vector<uint32_t> imageWith(int w, int h, Rect solid) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = solid.y; y < solid.y + solid.h; ++y)
        for (int x = solid.x; x < solid.x + solid.w; ++x) px[static_cast<size_t>(y) * w + x] = 0xff102030u;
    return px;
}

// The comparisons are strict, so rectangles that share an edge do not overlap: one ending at x =
// 50 and one starting there give 50 < 50, which is false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(TrimAlpha, CutsTransparentBordersAndKeepsOffsetsWhole) {
    struct Case {
        const char* what;
        int w, h;
        Rect solid, expected;
    };
    // Width 5 in 10 leaves an odd border of 5, so one transparent column joins the rectangle and
    // leaves 4. At the right edge, 5 + 5 = 10 has no room for it, so x moves from 5 to 4 instead.
    // The single pixel stays as it is because 9 - 1 is already even.
    const Case cases[] = {
        {"opaque everywhere", 8, 6, {0, 0, 8, 6}, {0, 0, 8, 6}},
        {"even borders", 10, 10, {2, 3, 6, 4}, {2, 3, 6, 4}},
        {"odd width is widened to the right", 10, 10, {2, 2, 5, 6}, {2, 2, 6, 6}},
        {"odd at the right edge widens to the left", 10, 10, {5, 0, 5, 10}, {4, 0, 6, 10}},
        {"odd height at the bottom widens upward", 10, 10, {0, 7, 10, 3}, {0, 6, 10, 4}},
        {"single pixel", 9, 9, {4, 4, 1, 1}, {4, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        auto px = imageWith(c.w, c.h, c.solid);
        Rect r = texpack::trimAlpha(px.data(), c.w, c.h, c.w);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_EQ((c.w - r.w) % 2, 0) << c.what;
        EXPECT_EQ((c.h - r.h) % 2, 0) << c.what;
    }
}

TEST(TrimAlpha, FullyTransparentPictureKeepsASmallCentre) {
    std::vector<uint32_t> px(20 * 10, 0);
    Rect r = texpack::trimAlpha(px.data(), 20, 10, 20);
    // The 2 x 2 rectangle sits in the middle: (20 - 2) / 2 = 9 and (10 - 2) / 2 = 4.
    EXPECT_EQ(r, (Rect{9, 4, 2, 2}));
}

TEST(TrimAlpha, HonoursTheRowStride) {
    // 4 x 2 image stored in rows of 6 pixels; the padding pixels are opaque and must be ignored.
    std::vector<uint32_t> px(6 * 2, 0xff000000u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px[y * 6 + x] = 0;
    // The one visible pixel is at (2, 1). Its borders of 3 and 1 are odd, so it grows right to
    // width 2 and, being in the last row, up to y = 0.
    px[1 * 6 + 2] = 0xff000000u;
    Rect r = texpack::trimAlpha(px.data(), 4, 2, 6);
    EXPECT_EQ(r, (Rect{2, 0, 2, 2}));
}

TEST(FrameOffset, MatchesTheWorkedExample) {
    // 200 x 120 picture, visible part 180 x 96 starting 11 from the left and 14 from the top.
    texpack::PlacedFrame f;
    f.sourceW = 200;
    f.sourceH = 120;
    f.trim = {11, 14, 180, 96};
    int ox = 0, oy = 0;
    texpack::frameOffset(f, ox, oy);
    // The offset runs from the picture's centre to the trimmed part's centre with y pointing up:
    // 11 + 90 - 100 = 1, and 60 - (14 + 48) = -2.
    EXPECT_EQ(ox, 1);
    EXPECT_EQ(oy, -2);
}

TEST(MaxRectsBin, FillsExactlyAndRefusesWhatDoesNotFit) {
    texpack::MaxRectsBin bin(100, 100);
    std::vector<Rect> placed;
    for (int i = 0; i < 4; ++i) {
        Rect r;
        ASSERT_TRUE(bin.insert(50, 50, r));
        placed.push_back(r);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(overlaps(placed[i], placed[j]));
    Rect r;
    EXPECT_FALSE(bin.insert(1, 1, r));
    EXPECT_FALSE(texpack::MaxRectsBin(10, 10).fits(11, 5));
    EXPECT_EQ(bin.usedArea(), 100 * 100);
}

class PackFrames : public ::testing::Test {
protected:
    // A mix of sizes like a real set: backgrounds, buttons and many small icons.
    std::vector<texpack::FrameInput> mixedSet() const {
        std::vector<texpack::FrameInput> in;
        int k = 0;
        auto add = [&](int w, int h, int n) {
            for (int i = 0; i < n; ++i)
                in.push_back({"f" + std::to_string(k++) + ".png", w + 3, h + 1, {1, 0, w, h}});
        };
        add(1366, 768, 5);
        add(300, 96, 20);
        add(130, 130, 60);
        add(37, 61, 90);
        return in;
    }
};

TEST_F(PackFrames, PlacesEveryFrameInsideItsPageWithoutOverlapAndWithPadding) {
    auto in = mixedSet();
    // A 2048 page takes two 1366 x 768 backgrounds, one above the other (1536 high), but neither a
    // third nor two side by side. Five of them therefore need all three pages.
    auto res = texpack::packFrames(in, 3, 2048, 2);
    ASSERT_TRUE(res.ok) << res.error;
    ASSERT_EQ(res.frames.size(), in.size());
    for (size_t i = 0; i < res.frames.size(); ++i) {
        const auto& f = res.frames[i];
        EXPECT_EQ(f.name, in[i].name);
        EXPECT_EQ(f.atlas.w, in[i].trim.w);
        EXPECT_EQ(f.atlas.h, in[i].trim.h);
        EXPECT_GE(f.atlas.x, 1);
        EXPECT_GE(f.atlas.y, 1);
        EXPECT_LE(f.atlas.x + f.atlas.w, res.pageW[f.page]);
        EXPECT_LE(f.atlas.y + f.atlas.h, res.pageH[f.page]);
        for (size_t j = i + 1; j < res.frames.size(); ++j) {
            const auto& g = res.frames[j];
            if (g.page != f.page) continue;
            // Growing one rectangle by a pixel on each side turns a touching pair into an overlap.
            // A frame ending at x = 38 thus allows its neighbour to start at 39 at the earliest.
            Rect grown{f.atlas.x - 1, f.atlas.y - 1, f.atlas.w + 2, f.atlas.h + 2};
            EXPECT_FALSE(overlaps(grown, g.atlas)) << f.name << " touches " << g.name;
        }
    }
    for (size_t p = 0; p < res.pageW.size(); ++p) {
        EXPECT_LE(res.pageW[p], 2048);
        EXPECT_LE(res.pageH[p], 2048);
    }
}

TEST_F(PackFrames, SpreadsWorkOverEveryPageAndRepeatsExactly) {
    auto in = mixedSet();
    auto a = texpack::packFrames(in, 4, 2048, 2);
    auto b = texpack::packFrames(in, 4, 2048, 2);
    ASSERT_TRUE(a.ok);
    std::vector<int> perPage(4, 0);
    for (size_t i = 0; i < a.frames.size(); ++i) {
        ++perPage[a.frames[i].page];
        EXPECT_EQ(a.frames[i].page, b.frames[i].page);
        EXPECT_EQ(a.frames[i].atlas, b.frames[i].atlas);
    }
    // The backgrounds need just three pages, so the fourth gets frames only if the work is spread.
    for (int n : perPage) EXPECT_GT(n, 0);
}

TEST_F(PackFrames, ReportsAFrameThatFitsNoPage) {
    std::vector<texpack::FrameInput> in = {{"huge.png", 3000, 10, {0, 0, 3000, 10}}};
    // A width of 3000 exceeds the page limit of 2048, so having 15 pages cannot help, and the
    // error must name the frame.
    auto res = texpack::packFrames(in, 15, 2048, 2);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.error.find("huge.png"), std::string::npos);
    // Too many large frames overflow the pages as well.
    std::vector<texpack::FrameInput> many(10, {"bg.png", 1366, 768, {0, 0, 1366, 768}});
    EXPECT_FALSE(texpack::packFrames(many, 2, 2048, 2).ok);
}

TEST(PlistText, WritesSortedFramesWithOffsetsAndMetadata) {
    texpack::PlacedFrame b{"b/Two.png", 200, 120, {11, 14, 180, 96}, {5, 6, 180, 96}, 0};
    texpack::PlacedFrame a{"A&B.png", 10, 10, {0, 0, 10, 10}, {1, 1, 10, 10}, 0};
    // The frames are passed in reverse, so the order in the text has to come from sorting.
    std::string t = texpack::plistText({&b, &a}, "Kelvara-3.png", 256, 128);
    auto posA = t.find("<key>A&amp;B.png</key>");
    auto posB = t.find("<key>b/Two.png</key>");
    // npos is the largest size_t, so a missing second key would satisfy the order check below;
    // both are asserted first.
    ASSERT_NE(posA, std::string::npos);
    ASSERT_NE(posB, std::string::npos);
    EXPECT_LT(posA, posB);
    EXPECT_NE(t.find("<string>{{5,6},{180,96}}</string>"), std::string::npos);
    EXPECT_NE(t.find("<string>{1,-2}</string>"), std::string::npos);
    EXPECT_NE(t.find("<string>{{11,14},{180,96}}</string>"), std::string::npos);
    EXPECT_NE(t.find("<string>{200,120}</string>"), std::string::npos);
    EXPECT_NE(t.find("<string>{256,128}</string>"), std::string::npos);
    EXPECT_NE(t.find("<string>Kelvara-3.png</string>"), std::string::npos);
}

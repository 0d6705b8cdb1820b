/*
 * Checks the scene node that plays a skeleton: its boxes, its frame timing, the triangles it sends
 * out, and its loading from asset files. The first tests build the node from the in-memory fixture
 * and read vertices from a recording renderer. The later ones write the same fixture and a
 * generated PNG into a scratch directory, load them through the asset roots, and finally render to
 * a headless device and read pixels back. Loaded data is cached between nodes, so the file tests
 * purge the cache around each run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "eng/core/Files.h"
#include "eng/core/Trace.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/RenderContext.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "support/RecordingRenderer.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

using support::RecordingRenderer;

Ref<SkeletonAnimation> fixtureNode() {
    return SkeletonAnimation::createWithData(fixture::load());
}

// Visits the tree once with a fresh recorder and returns a copy of its batches, so successive
// calls do not add up.
std::vector<RecordingRenderer::Batch> drawn(Node& root) {
    RecordingRenderer r;
    RenderContext ctx(r);
    root.visit(ctx);
    return r.batches;
}

}  // namespace

TEST(SkeletonAnimationNode, BoundingBoxInParentSpace) {
    auto node = fixtureNode();
    node->setPosition(100, 50);
    node->setScale(2);
    // The skeleton's own box (-10, -2, 42, 12) doubles to (-20, -4, 84, 24) and then moves by
    // (100, 50).
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 46, 84, 24));
    EXPECT_TRUE(node->getBoundingBox().containsPoint({150, 52})) << "the hand";
    EXPECT_FALSE(node->getBoundingBox().containsPoint({100, 40})) << "below the feet";

    auto parent = Node::create();
    parent->setPosition(1000, 0);
    parent->addChild(node);
    EXPECT_EQ(node->getWorldBoundingBox(), Rect(1080, 46, 84, 24));
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 46, 84, 24)) << "still in the parent's space";
}

TEST(SkeletonAnimationNode, AdvancesWithTheFrameTimerAndSetupPoseResets) {
    auto node = fixtureNode();
    node->setAnimation(0, "Grow", false);
    // The node is not updated directly here; creating it is enough for the shared manager to
    // advance it.
    ActionManager::instance().update(0.5f);
    EXPECT_EQ(node->getBoundingBox().maxX(), 54) << "arm stretched to 2x: hand at 50, its picture 8 wide";

    // The track is cleared first, since an animation still playing would pose the arm again on the
    // next frame.
    node->clearTracks();
    node->setToSetupPose();
    EXPECT_EQ(node->getBoundingBox().maxX(), 32) << "at once, without waiting for a frame";

    node->pause();
    node->setAnimation(0, "Grow", false);
    ActionManager::instance().update(0.5f);
    EXPECT_EQ(node->getBoundingBox().maxX(), 32) << "a paused node does not advance";
}

TEST(SkeletonAnimationNode, DrawsRegionsAsBatchedTriangles) {
    auto node = fixtureNode();
    auto batches = drawn(*node);
    ASSERT_EQ(batches.size(), 1u) << "both slots share a page and a blend mode";
    // Two slots with one quad each, and two triangles of three vertices per quad.
    ASSERT_EQ(batches[0].vertices.size(), 12u);
    const auto& v = batches[0].vertices;
    // Body first (setup draw order): its lower-left corner and atlas pixel.
    EXPECT_EQ(v[0].position, Vec2(-10, 0));
    // Texture coordinates are atlas pixels counted from the top of the page, so the lower-left
    // corner has v 10 and the upper-right has v 0.
    EXPECT_EQ(v[0].uv, Vec2(0, 10));
    EXPECT_EQ(v[2].position, Vec2(10, 10));
    EXPECT_EQ(v[2].uv, Vec2(20, 0));
    EXPECT_EQ(v[6].color, (Color4B{255, 0, 0, 128})) << "slot colour";

    node->setOpacity(128);
    node->setColor({0, 255, 255});
    batches = drawn(*node);
    // Red (255, 0, 0) times (0, 255, 255) leaves black, and 128 * 128 / 255 rounds to 64.
    EXPECT_EQ(batches[0].vertices[6].color, (Color4B{0, 0, 0, 64})) << "node colour and opacity multiply";
    // The colour channels are not multiplied by alpha: they stay at 255 while alpha is 128.
    EXPECT_EQ(batches[0].vertices[0].color, (Color4B{0, 255, 255, 128}));

    node->setOpacity(0);
    EXPECT_TRUE(drawn(*node).empty());
}

TEST(SkeletonAnimationNode, RotatedRegionUvs) {
    auto node = fixtureNode();
    node->setAnimation(0, "Grab", false);
    // Between the key that shows "closed" at 0.5 s and the one that hides the slot at 1 s.
    node->update(0.6f);
    auto batches = drawn(*node);
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // Hand slot's quad is v[6..11] as (0,1,2),(0,2,3): stored turned clockwise at (30, 0), 6x2.
    EXPECT_EQ(v[6].uv, Vec2(30, 0)) << "lower-left";
    // Because the picture is stored turned, its 6 pixel width runs down the page (v from 0 to 6)
    // and its 2 pixel height runs across it (u from 30 to 32).
    EXPECT_EQ(v[7].uv, Vec2(30, 6)) << "lower-right";
    EXPECT_EQ(v[8].uv, Vec2(32, 6)) << "upper-right";
    EXPECT_EQ(v[11].uv, Vec2(32, 0)) << "upper-left";
    // A 6x2 picture centred on the hand bone at (30, 0) spans 27 to 33 and -1 to 1.
    EXPECT_EQ(v[6].position, Vec2(27, -1));
    EXPECT_EQ(v[8].position, Vec2(33, 1));
}

// --- files ----------------------------------------------------------------------------------

namespace {

// The checksum PNG requires for its chunks, worked out bit by bit. The term 0 - (c & 1) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
uint32_t crc32(const std::string& s) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its integers with the high byte first, whatever the machine's own order.
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// An RGBA PNG from a pixel function (y from the top), zlib with one stored block: small pages only.
std::string png(int w, int h, const std::function<Color4B(int x, int y)>& pixel) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Every PNG row starts with a filter byte; zero means the pixels follow unchanged.
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            raw += {char(c.r), char(c.g), char(c.b), char(c.a)};
        }
    }
    // The Adler-32 sum that ends a zlib stream, taken over the uncompressed bytes, filter bytes
    // included.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so raw must not exceed 65535 bytes. The 64x64 page needs
    // 64 * (1 + 64 * 4) = 16448.
    uint16_t len = static_cast<uint16_t>(raw.size());
    std::string z = "\x78\x01\x01";
    z += char(len & 0xff);
    z += char(len >> 8);
    // The length is followed by its bitwise complement, low byte first, which decoders compare
    // with it.
    z += char(~len & 0xff);
    z += char((~len >> 8) & 0xff);
    z += raw + be32((b << 16) | a);
    // The length field counts the data alone, while the checksum covers type and data.
    auto chunk = [](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
    };
    // The explicit length 5 is needed because the literal contains zero bytes, at which a plain
    // string construction would stop.
    std::string ihdr =
        be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kMagenta{255, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The fixture's page: the body's upper half red, its lower half blue; the closed hand, stored
// turned clockwise at (30, 0) as 2 x 6 pixels, yellow in its left half and magenta in its right.
Color4B pagePixel(int x, int y) {
    if (x < 20 && y < 10) return y < 5 ? kRed : kBlue;
    // The turned picture's left end lies at the top of its stored strip, so its left half is the
    // rows above 3.
    if (x >= 30 && x < 32 && y < 6) return y < 3 ? kYellow : kMagenta;
    return kWhite;
}

// Gives each test a fresh set of asset files under a scratch directory. The cache is purged before
// and after, so data loaded by one test is not served to another.
class SkeletonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "spine");
        write("spine/kid.json", fixture::kSkeleton);
        write("spine/kid.atlas", fixture::kAtlas);
        write("spine/kid.png", png(64, 64, pagePixel));
        Files::setAssetRoots({dir_.string()});
        SkeletonAnimation::purgeCache();
    }
    void TearDown() override { SkeletonAnimation::purgeCache(); }
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    // Must stay declared before dir_, which is initialised from its path.
    support::ScratchDir scratch_{"skeleton"};
    const std::filesystem::path dir_ = scratch_.path;
};

}  // namespace

TEST_F(SkeletonFiles, LoadsFromAssetsAndMakesThePageTextureOnce) {
    auto node = SkeletonAnimation::createWithJsonFile("spine/kid.json", "spine/kid.atlas", 1);
    ASSERT_TRUE(node->isLoaded());
    ASSERT_NE(node->findAnimation("Wave"), nullptr);
    EXPECT_EQ(node->findAnimation("Dance"), nullptr);

    RecordingRenderer r;
    RenderContext ctx(r);
    node->visit(ctx);
    node->visit(ctx);
    // The recorder did not exist when the node was loaded, so the texture is made while drawing;
    // the second visit reuses it.
    EXPECT_EQ(r.texturesCreated, 1);
    ASSERT_EQ(r.batches.size(), 2u);
    ASSERT_NE(r.batches[0].texture, nullptr);
    EXPECT_EQ(r.batches[0].texture->width(), 64);

    // The second node of the same files shares the loaded data and its texture.
    auto again = SkeletonAnimation::createWithJsonFile("spine/kid.json", "spine/kid.atlas", 1);
    again->visit(ctx);
    EXPECT_EQ(r.texturesCreated, 1);
    // Comparing addresses proves that the data is shared and not merely equal.
    EXPECT_EQ(&again->skeleton()->data(), &node->skeleton()->data());
}

TEST_F(SkeletonFiles, MissingPiecesAreReportedAndLeaveAnEmptyNode) {
    struct Case {
        const char* json;
        const char* atlas;
        const char* reported;
        const char* removed;
    } cases[] = {
        {"spine/nobody.json", "spine/kid.atlas", "spine/nobody.json", nullptr},
        {"spine/kid.json", "spine/nobody.atlas", "spine/nobody.atlas", nullptr},
        {"spine/kid.json", "spine/kid.atlas", "spine/kid.atlas", "spine/kid.png"},
    };
    // The case that deletes the picture has to stay last, because the file is not written again. A
    // missing picture is reported under the atlas name.
    for (const auto& c : cases) {
        SkeletonAnimation::purgeCache();
        if (c.removed) std::filesystem::remove(dir_ / c.removed);
        // A recorder per case, set up before the load, so the single event expected belongs to
        // this case.
        TraceRecorder trace;
        auto node = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1);
        EXPECT_FALSE(node->isLoaded()) << c.reported;
        node->setAnimation(0, "Wave", true);  // harmless on an empty node
        EXPECT_TRUE(drawn(*node).empty());
        EXPECT_EQ(node->getBoundingBox(), Rect()) << c.reported;
        auto events = trace.events("missing_asset");
        ASSERT_EQ(events.size(), 1u) << c.reported;
        EXPECT_NE(events[0].find("\"skeleton\""), std::string::npos);
        EXPECT_NE(events[0].find(c.reported), std::string::npos) << events[0];
    }
}

TEST_F(SkeletonFiles, MissingAnimationIsReported) {
    auto node = SkeletonAnimation::createWithJsonFile("spine/kid.json", "spine/kid.atlas", 1);
    node->setAnimation(0, "Wave", true);
    TraceRecorder trace;
    node->setAnimation(0, "Dance", true);
    node->addAnimation(1, "Jump", false);
    auto events = trace.events("missing_asset");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find("Dance"), std::string::npos);
    EXPECT_NE(events[1].find("Jump"), std::string::npos);
    // A failed request leaves the animation already on the track playing.
    EXPECT_EQ(node->state()->current(0)->name, "Wave");
}

TEST_F(SkeletonFiles, PicturesComeOutUprightOnScreen) {
    auto node = SkeletonAnimation::createWithJsonFile("spine/kid.json", "spine/kid.atlas", 1);
    ASSERT_TRUE(node->isLoaded());
    node->setPosition(50, 50);
    node->setAnimation(0, "Grab", false);
    node->update(0.6f);  // the closed hand: 6 x 2 around (80, 50)

    RenderDeviceOptions options;
    options.width = 128;
    options.height = 96;
    options.headless = true;
    auto device = RenderDevice::create(options);
    // One design unit is one pixel with no offset, so node positions can be used as pixel
    // coordinates.
    device->setDesignToPixels(1, {0, 0});
    device->beginFrame({0, 0, 0, 255});
    RenderContext ctx(device->renderer());
    node->visit(ctx);
    device->endFrame();
    Image frame = device->readPixels();
    // Image rows count from the top, so y 50 in a 96 pixel frame is row 45.
    auto at = [&](int x, int y) { return frame.at(x, frame.height - 1 - y); };  // y up

    // The body covers x 40 to 60 and y 50 to 60, so y 58 is in its upper half and y 52 in its
    // lower half.
    EXPECT_EQ(at(50, 58), kRed) << "the body's top row of the page is its top on screen";
    EXPECT_EQ(at(50, 52), kBlue);
    EXPECT_EQ(at(35, 55), (Color4B{0, 0, 0, 255})) << "nothing left of the body";
    // The hand covers x 77 to 83, so these samples fall on either side of its middle at 80.
    Color4B left = at(78, 50), right = at(82, 50);
    // The slot colour is 0.7 grey at alpha 0.7 by then (0.6 s into a 2 s fade to transparent black),
    // so full channels land near 125 on the black frame.
    EXPECT_GT(left.r, 100);
    EXPECT_GT(left.g, 100);
    EXPECT_LT(left.b, 30) << "left half yellow";
    EXPECT_GT(right.r, 100);
    EXPECT_LT(right.g, 30) << "right half magenta";
    EXPECT_GT(right.b, 100);
}

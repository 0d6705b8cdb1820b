// Pixels drawn by the offscreen backend: every drawing path must land the picture upright,
// mirrored or turned exactly as the transform says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "PixelFixtures.h"
#include "eng/render/RenderDevice.h"

namespace eng {
namespace {

using namespace eng::testing;

// Renders small scenes into a 128 x 128 frame and compares single pixels with colours worked out
// by hand. GoogleTest builds a new fixture for each test, so a design mapping or texture cache
// changed by one test cannot reach the next. The pixel tests pass a lambda to frame(), which draws
// it between beginFrame and endFrame and hands back the pixels, and pixelAt() then looks them up
// with the origin at the bottom left. Until a test calls setDesignToPixels, one design unit is
// taken as one pixel. The last tests check texture caching and lifetime instead of pixels.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // KELVARA_TEST_WINDOW=1 (under xvfb-run) runs the same checks on the accelerated window backend.
        const bool window = std::getenv("KELVARA_TEST_WINDOW") != nullptr;
        // Vsync is off because the tests read pixels back and gain nothing from waiting for a
        // display.
        device = RenderDevice::create({.width = 128, .height = 128, .headless = !window, .vsync = false});
        ASSERT_TRUE(device);
        // create() may fall back to the offscreen backend when there is no display, so a window
        // run has to stop here instead of passing without having tested the window.
        ASSERT_EQ(device->isHeadless(), !window);
    }
    // Pixels are read only after endFrame, when the drawing is complete. The default clear is
    // opaque black, so an untouched pixel compares equal to kBlack, alpha included.
    template <class F>
    Image frame(F&& draw, Color4B clear = kBlack) {
        device->beginFrame(clear);
        draw(device->renderer());
        device->endFrame();
        return device->readPixels();
    }
    // Textures made in a test body are locals, so they are released before this member unless a
    // test resets the device itself.
    std::unique_ptr<RenderDevice> device;
};

// The flips are kept apart from the transform because drawTexture takes them as separate
// arguments. A mirror made by negative scale is already part of the transform and must leave both
// flags false.
struct Placement {
    const char* name;
    Affine transform;
    bool flipX = false, flipY = false;
};

// A 20 x 10 picture drawn into dst (0,0,20,10) of node space under each transform.
const Placement kPlacements[] = {
    {"identity moved", trs({30, 40}, 0)},
    {"scaled", trs({20, 30}, 0, 3, 2)},
    {"flipX", trs({30, 40}, 0, 2, 2), true, false},
    {"flipY", trs({30, 40}, 0, 2, 2), false, true},
    {"both flips", trs({30, 40}, 0, 2, 2), true, true},
    {"negative scale x", trs({90, 40}, 0, -2, 2)},
    {"negative scale y", trs({30, 90}, 0, 2, -2)},
    {"turned 90", trs({40, 100}, 90, 2, 2)},
    {"turned 180", trs({90, 90}, 180, 2, 2)},
    {"turned 30", trs({40, 40}, 30, 2, 2)},
    {"turned -45 stretched", trs({30, 60}, -45, 3, 1.5f)},
    {"turned 30 mirrored", trs({40, 80}, 30, 2, -2)},
    {"turned 30 flipped", trs({40, 40}, 30, 2, 2), true, false},
    // A turned child inside a parent stretched along x: the quad is a true parallelogram.
    {"skewed", trs({20, 30}, 0, 2, 1) * trs({0, 0}, 30, 1.5f, 1.5f)},
    {"skewed flipped", trs({20, 30}, 0, 2, 1) * trs({0, 0}, 30, 1.5f, 1.5f), false, true},
};

TEST_F(DrawTest, PictureLandsUprightMirroredOrTurnedAsTheTransformSays) {
    for (bool rotatedInAtlas : {false, true}) {
        Image atlas = Image::blank(40, 40);
        // The two offsets differ, and x differs from y in both, so swapped source coordinates
        // would sample the wrong texels. Turned, the picture fills 10 x 20 texels from (7,3);
        // upright, it fills 20 x 10 from (5,9).
        const Vec2 at = rotatedInAtlas ? Vec2{7, 3} : Vec2{5, 9};
        putQuadrants(atlas, int(at.x), int(at.y), 20, 10, rotatedInAtlas);
        auto tex = device->renderer().createTexture(atlas);
        ASSERT_TRUE(tex);
        for (const auto& p : kPlacements) {
            SCOPED_TRACE(std::string(p.name) + (rotatedInAtlas ? " (turned in atlas)" : ""));
            Image img = frame([&](Renderer& r) {
                // The source rectangle keeps the upright size, 20 x 10, even when the atlas holds
                // the picture turned; the flag alone tells the renderer that the stored area is 10
                // wide and 20 high.
                r.drawTexture(*tex, {at.x, at.y, 20, 10}, rotatedInAtlas, {0, 0, 20, 10}, p.transform, kWhite,
                              BlendMode::Normal, p.flipX, p.flipY);
            });
            for (bool right : {false, true})
                for (bool top : {false, true}) {
                    // Quadrant centre in node space; flips mirror which quadrant shows there.
                    const Vec2 node{right ? 15.f : 5.f, top ? 7.5f : 2.5f};
                    // The inequality swaps sides when a flip is set. In the "flipX" row the
                    // top-left centre (5,7.5) lands at (30 + 2*5, 40 + 2*7.5) = (40,55), and must
                    // show the top-right colour, green.
                    const Color4B want = quadrantColour(right != p.flipX, top != p.flipY);
                    const Color4B got = pixelAt(img, p.transform.apply(node));
                    // Sampling at quadrant centres stays clear of the colour borders, and the
                    // tolerance leaves room for filtering and rounding in turned or stretched
                    // draws.
                    EXPECT_TRUE(near(got, want, 8))
                        << "quadrant right=" << right << " top=" << top << " got " << str(got);
                }
        }
    }
}

// The destination spans x 10..40 and y 20..60. The probes sit on the first and last pixel inside
// and one pixel beyond each side, and exact comparison also rules out edges that fade when 4
// texels are stretched over 30 pixels.
TEST_F(DrawTest, NothingIsDrawnOutsideTheDestination) {
    auto tex = device->renderer().createTexture(solid(4, 4, kWhite));
    Image img = frame([&](Renderer& r) {
        r.drawTexture(*tex, {0, 0, 4, 4}, false, {10, 20, 30, 40}, Affine::identity(), kWhite,
                      BlendMode::Normal);
    });
    EXPECT_EQ(pixelAt(img, {10.5f, 20.5f}), kWhite);
    EXPECT_EQ(pixelAt(img, {39.5f, 59.5f}), kWhite);
    for (Vec2 out : {Vec2{9.5f, 30}, Vec2{40.5f, 30}, Vec2{20, 19.5f}, Vec2{20, 60.5f}})
        EXPECT_EQ(pixelAt(img, out), kBlack) << out.x << "," << out.y;
}

TEST_F(DrawTest, FractionalEdgesCoverThePixelsWhoseCentresAreInside) {
    auto tex = device->renderer().createTexture(solid(4, 4, kWhite));
    // Column n is covered when its centre n + 0.5 lies between x and x + w. For 10.7 and 19.4 the
    // span is 10.7..30.1, so the first centre is 11.5 and the last 29.5, giving 11..29. The span
    // 10.6..10.9 contains no centre, and -1 marks that nothing is drawn.
    const struct {
        float x, w;
        int first, last;  // pixel columns covered
    } cases[] = {{10, 20, 10, 29},       {10.3f, 20, 10, 29},   {10.7f, 20, 11, 30},
                 {10.7f, 19.4f, 11, 29}, {10.2f, 0.4f, 10, 10}, {10.6f, 0.3f, -1, -1}};
    for (const auto& c : cases)
        for (bool texture : {false, true}) {
            SCOPED_TRACE("x " + std::to_string(c.x) + " w " + std::to_string(c.w) +
                         (texture ? " texture" : " fill"));
            // Using the same start and size on both axes lets one pair of expected limits serve
            // for columns and rows.
            const Rect dst{c.x, c.x, c.w, c.w};
            Image img = frame([&](Renderer& r) {
                if (texture)
                    r.drawTexture(*tex, {0, 0, 4, 4}, false, dst, Affine::identity(), kWhite,
                                  BlendMode::Normal);
                else
                    r.fillRect(dst, Affine::identity(), kWhite, BlendMode::Normal);
            });
            // Scans through the middle of the square; Image rows count from the top, so the
            // bottom-up position is turned over.
            const int row = img.height - 1 - int(c.x + c.w * 0.5f);
            for (int x = 5; x < 40; ++x) {
                // The scan starts at 5, so the -1 pair matches no column and the whole line must
                // stay black.
                const bool inside = x >= c.first && x <= c.last;
                EXPECT_EQ(img.at(x, row), inside ? kWhite : kBlack) << "column " << x;
                const int col = int(c.x + c.w * 0.5f), y = img.height - 1 - x;  // the same along y
                EXPECT_EQ(img.at(col, y), inside ? kWhite : kBlack) << "row from the bottom " << x;
            }
        }
}

// The texture is plain white, which makes the tint the source colour, and its alpha the opacity.
TEST_F(DrawTest, TintOpacityAndBlendingMixWithWhatIsBelow) {
    struct Case {
        const char* name;
        Color4B below, tint;
        BlendMode blend;
        Color4B want;
    };
    // Normal blending gives source * alpha + below * (1 - alpha): half green on red is 255 *
    // 128/255 = 128 green and 255 * 127/255 = 127 red. Additive leaves what is below at full
    // strength, so the half case keeps red 100 and adds blue 128, while 200 + 200 is held at 255.
    const Case cases[] = {
        {"tint", kBlack, {255, 0, 0, 255}, BlendMode::Normal, {255, 0, 0, 255}},
        {"half opacity on black", kBlack, {255, 255, 255, 128}, BlendMode::Normal, {128, 128, 128, 255}},
        {"half green on red", kRed, {0, 255, 0, 128}, BlendMode::Normal, {127, 128, 0, 255}},
        {"grey tint", kWhite, {166, 166, 166, 255}, BlendMode::Normal, {166, 166, 166, 255}},
        {"additive", kRed, {0, 0, 255, 255}, BlendMode::Additive, {255, 0, 255, 255}},
        {"additive half", {100, 0, 0, 255}, {0, 0, 255, 128}, BlendMode::Additive, {100, 0, 128, 255}},
        {"additive saturates", {200, 0, 0, 255}, {200, 0, 0, 255}, BlendMode::Additive, {255, 0, 0, 255}},
        {"transparent", kRed, {0, 255, 0, 0}, BlendMode::Normal, kRed},
    };
    auto tex = device->renderer().createTexture(solid(2, 2, kWhite));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = frame([&](Renderer& r) {
            // Paints the background inside the same frame, so the blend works on drawn pixels and
            // not just on the clear colour.
            r.fillRect({0, 0, 128, 128}, Affine::identity(), c.below, BlendMode::Normal);
            r.drawTexture(*tex, {0, 0, 2, 2}, false, {10, 10, 20, 20}, Affine::identity(), c.tint, c.blend);
        });
        const Color4B got = pixelAt(img, {20, 20});
        EXPECT_TRUE(near(got, c.want, 2)) << str(got);
    }
}

TEST_F(DrawTest, TextureStateOfOneDrawDoesNotLeakIntoTheNext) {
    // The backend skips redundant state changes; a cached tint must still change when asked.
    auto tex = device->renderer().createTexture(solid(2, 2, kWhite));
    Image img = frame([&](Renderer& r) {
        // The three squares have gaps between them, so each result depends on one draw only.
        r.drawTexture(*tex, {0, 0, 2, 2}, false, {0, 0, 10, 10}, Affine::identity(), {255, 0, 0, 255},
                      BlendMode::Additive);
        r.drawTexture(*tex, {0, 0, 2, 2}, false, {20, 0, 10, 10}, Affine::identity(), kWhite,
                      BlendMode::Normal);
        // Changes colour and opacity together: blue at alpha 128 over black must give about 128,
        // whereas an opacity left over from the white draw would give 255.
        r.drawTexture(*tex, {0, 0, 2, 2}, false, {40, 0, 10, 10}, Affine::identity(), {0, 0, 255, 128},
                      BlendMode::Normal);
    });
    EXPECT_EQ(pixelAt(img, {5, 5}), kRed);
    EXPECT_EQ(pixelAt(img, {25, 5}), kWhite);
    EXPECT_TRUE(near(pixelAt(img, {45, 5}), {0, 0, 128, 255}, 2));
}

// The squares overlap in 30..60 on both axes. Point (45,45) lies in both and must show the later
// green; the other two probes each lie in one square only.
TEST_F(DrawTest, LaterDrawsCoverEarlierOnes) {
    Image img = frame([&](Renderer& r) {
        r.fillRect({0, 0, 60, 60}, Affine::identity(), kRed, BlendMode::Normal);
        r.fillRect({30, 30, 60, 60}, Affine::identity(), kGreen, BlendMode::Normal);
    });
    EXPECT_EQ(pixelAt(img, {15, 15}), kRed);
    EXPECT_EQ(pixelAt(img, {45, 45}), kGreen);
    EXPECT_EQ(pixelAt(img, {75, 75}), kGreen);
}

TEST_F(DrawTest, DesignUnitsMapThroughScaleAndOffset) {
    // A design point maps to point * scale + offset, so the 20 x 40 rectangle ends at 20 * 0.5 +
    // 10 = 20 across and 40 * 0.5 + 20 = 40 up.
    device->setDesignToPixels(0.5f, {10, 20});
    Image img = frame([&](Renderer& r) {
        r.fillRect({0, 0, 20, 40}, Affine::identity(), kRed, BlendMode::Normal);
    });
    // Pixels x 10..20, from the bottom 20..40.
    EXPECT_EQ(pixelAt(img, {10.5f, 20.5f}), kRed);
    EXPECT_EQ(pixelAt(img, {19.5f, 39.5f}), kRed);
    // Half a pixel beyond each of the four edges.
    EXPECT_EQ(pixelAt(img, {9.5f, 30}), kBlack);
    EXPECT_EQ(pixelAt(img, {20.5f, 30}), kBlack);
    EXPECT_EQ(pixelAt(img, {15, 19.5f}), kBlack);
    EXPECT_EQ(pixelAt(img, {15, 40.5f}), kBlack);
}

// A negative angle turns anticlockwise, so the square stands on (64,20), its top corner reaches 20
// + 40 * 1.414 = 76.6, and its sides reach about x 35.7 and 92.3. The green probes run up the
// middle, close to both tips.
TEST_F(DrawTest, TurnedRectangleFillCoversItsCornersOnly) {
    Image img = frame([&](Renderer& r) {
        r.fillRect({0, 0, 40, 40}, trs({64, 20}, -45), kGreen, BlendMode::Normal);  // a diamond on its tip
    });
    EXPECT_EQ(pixelAt(img, {64, 48}), kGreen);
    EXPECT_EQ(pixelAt(img, {64, 22}), kGreen);
    EXPECT_EQ(pixelAt(img, {64, 74}), kGreen);
    EXPECT_EQ(pixelAt(img, {40, 25}), kBlack);  // the bounding box's corner stays empty
}

TEST_F(DrawTest, GradientRunsFromLeftToRight) {
    Image img = frame([&](Renderer& r) {
        r.fillGradient({0, 0, 128, 128}, Affine::identity(), {255, 0, 0, 255}, {0, 0, 255, 255});
    });
    EXPECT_TRUE(near(pixelAt(img, {0.5f, 64}), kRed, 6)) << str(pixelAt(img, {0.5f, 64}));
    EXPECT_TRUE(near(pixelAt(img, {127.5f, 64}), kBlue, 6)) << str(pixelAt(img, {127.5f, 64}));
    // The centre of pixel 64 is at 64.5/128 = 0.504 of the width, which mixes to about 126 red and
    // 129 blue, within the tolerance of 6.
    EXPECT_TRUE(near(pixelAt(img, {64, 64}), {128, 0, 128, 255}, 6)) << str(pixelAt(img, {64, 64}));
    EXPECT_TRUE(near(pixelAt(img, {64, 2}), pixelAt(img, {64, 125}), 3)) << "no vertical change";
}

// With a null texture the vertex colours stand alone; with a texture they multiply it.
TEST_F(DrawTest, TrianglesTakeVertexColoursAndTexture) {
    auto tex = device->renderer().createTexture(solid(4, 4, {0, 255, 255, 255}));
    const Vertex flat[3] = {{{0, 0}, {}, kRed}, {{60, 0}, {}, kRed}, {{0, 60}, {}, kRed}};
    const Vertex textured[3] = {
        {{70, 70}, {0, 0}, kWhite}, {{128, 70}, {4, 0}, kWhite}, {{70, 128}, {0, 4}, {255, 0, 255, 255}}};
    Image img = frame([&](Renderer& r) {
        r.drawTriangles(nullptr, flat, 3, BlendMode::Normal);
        r.drawTriangles(tex.get(), textured, 3, BlendMode::Normal);
    });
    EXPECT_EQ(pixelAt(img, {10, 10}), kRed);
    EXPECT_EQ(pixelAt(img, {50, 50}), kBlack);  // beyond the hypotenuse
    // The probe's centre is 2.5 of 58 units along towards the magenta vertex, which has no green.
    // Green therefore falls by about 4 percent, from 255 to 244, and the tolerance of 12 allows
    // for that.
    EXPECT_TRUE(near(pixelAt(img, {72, 72}), {0, 255, 255, 255}, 12)) << str(pixelAt(img, {72, 72}));
}

TEST_F(DrawTest, ClipsNestByIntersectionAndPopBack) {
    Image img = frame([&](Renderer& r) {
        r.pushClip({10, 10, 40, 40});
        // This clip spans 30..70 and the outer one 10..50, so drawing is limited to 30..50.
        r.pushClip({30, 30, 40, 40});
        r.fillRect({0, 0, 128, 128}, Affine::identity(), kRed, BlendMode::Normal);  // only 30..50
        r.popClip();
        r.fillRect({0, 0, 20, 128}, Affine::identity(), kGreen,
                   BlendMode::Normal);  // only 10..20 x, 10..50 y
        r.popClip();
        r.fillRect({100, 100, 28, 28}, Affine::identity(), kBlue, BlendMode::Normal);  // unclipped again
    });
    EXPECT_EQ(pixelAt(img, {40, 40}), kRed);
    // Inside the outer clip but not the inner one; red here would mean the inner clip was ignored.
    EXPECT_EQ(pixelAt(img, {25, 25}), kBlack);
    // Inside the inner clip but not the outer one; red here would mean the inner clip replaced the
    // outer instead of narrowing it.
    EXPECT_EQ(pixelAt(img, {55, 55}), kBlack);
    EXPECT_EQ(pixelAt(img, {15, 15}), kGreen);
    EXPECT_EQ(pixelAt(img, {5, 5}), kBlack);
    EXPECT_EQ(pixelAt(img, {15, 55}), kBlack);
    EXPECT_EQ(pixelAt(img, {110, 110}), kBlue);
}

// An empty intersection must block drawing and not be mistaken for "no clip". All four kinds of
// draw are tried, and the probes lie in the first clip, in the second and in neither.
TEST_F(DrawTest, DisjointClipsDrawNothing) {
    auto tex = device->renderer().createTexture(solid(2, 2, kWhite));
    const Vertex tri[3] = {{{0, 0}, {}, kRed}, {{128, 0}, {}, kRed}, {{0, 128}, {}, kRed}};
    Image img = frame([&](Renderer& r) {
        r.pushClip({0, 0, 20, 20});
        r.pushClip({60, 60, 20, 20});
        r.fillRect({0, 0, 128, 128}, Affine::identity(), kRed, BlendMode::Normal);
        r.drawTexture(*tex, {0, 0, 2, 2}, false, {0, 0, 128, 128}, Affine::identity(), kWhite,
                      BlendMode::Normal);
        r.drawTriangles(nullptr, tri, 3, BlendMode::Normal);
        r.fillGradient({0, 0, 128, 128}, Affine::identity(), kRed, kRed);
        r.popClip();
        r.popClip();
    });
    for (Vec2 p : {Vec2{10, 10}, Vec2{70, 70}, Vec2{5, 100}}) EXPECT_EQ(pixelAt(img, p), kBlack);
}

// Clips are given in design units: 0 * 2 + 8 = 8 and 10 * 2 + 8 = 28 across. The fill is much
// larger than the clip, so the clip alone decides the edges.
TEST_F(DrawTest, ClipFollowsTheDesignMapping) {
    device->setDesignToPixels(2.f, {8, 0});
    Image img = frame([&](Renderer& r) {
        r.pushClip({0, 0, 10, 10});  // pixels x 8..28, y 0..20
        r.fillRect({0, 0, 64, 64}, Affine::identity(), kRed, BlendMode::Normal);
        r.popClip();
    });
    EXPECT_EQ(pixelAt(img, {9, 1}), kRed);
    EXPECT_EQ(pixelAt(img, {27, 19}), kRed);
    EXPECT_EQ(pixelAt(img, {29, 10}), kBlack);
    EXPECT_EQ(pixelAt(img, {7, 10}), kBlack);
    EXPECT_EQ(pixelAt(img, {10, 21}), kBlack);
}

TEST_F(DrawTest, ClipsDoNotOutliveTheirFrame) {
    // A clip kept into the next frame would cut the red fill down to one pixel and leave (100,100)
    // black.
    frame([&](Renderer& r) { r.pushClip({0, 0, 1, 1}); });  // never popped
    Image img = frame([&](Renderer& r) {
        r.fillRect({0, 0, 128, 128}, Affine::identity(), kRed, BlendMode::Normal);
    });
    EXPECT_EQ(pixelAt(img, {100, 100}), kRed);
}

// The cache goes by image object, not by content: a and b hold equal pixels yet get different
// textures, while asking again for a returns the same one.
TEST_F(DrawTest, SharedImagesGetOneTexturePerRenderer) {
    Renderer& r = device->renderer();
    auto a = std::make_shared<const Image>(solid(2, 2, kRed));
    auto b = std::make_shared<const Image>(solid(2, 2, kRed));
    auto ta = r.textureFor(a);
    ASSERT_TRUE(ta);
    EXPECT_EQ(r.textureFor(a), ta);
    EXPECT_NE(r.textureFor(b), ta);
    EXPECT_EQ(r.cachedTextureCount(), 2u);
    // Purging follows the life of the image. The test still holds the texture in ta, but its entry
    // goes once the image is released, and b's entry stays.
    a.reset();
    r.purgeTextureCache();
    EXPECT_EQ(r.cachedTextureCount(), 1u);
    // An image without pixels gives a null texture, which callers have to expect.
    EXPECT_EQ(r.textureFor(std::make_shared<const Image>()), nullptr);

    // The same image needs a separate texture in each renderer, and the differing ids tell the
    // renderers apart.
    auto other = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    EXPECT_NE(other->renderer().id(), r.id());
    EXPECT_NE(other->renderer().textureFor(b), r.textureFor(b));
}

TEST_F(DrawTest, TexturesMayOutliveTheirDevice) {
    auto tex = device->renderer().createTexture(solid(2, 2, kRed));
    // Reverses the usual order of release. There is no value to compare: the test passes if the
    // texture's destruction completes.
    device.reset();
    tex.reset();  // must not touch the freed renderer
    SUCCEED();
}

}  // namespace
}  // namespace eng

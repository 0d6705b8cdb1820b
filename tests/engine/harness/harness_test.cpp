/*
 * Runs small scenes through Harness and checks them from outside, by taps, scripts, the JSON dump
 * and the colours of rendered pixels. tapScene builds a TapLayer of two Box nodes in flat colours,
 * so that expected pixels are exact, and hands back a raw pointer for reading the tap count. The
 * harness and the design size have to be set up before the scene is built, because the layer
 * copies its size into the background during init.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

using namespace eng;

namespace {

class Box : public Node {
public:
    explicit Box(Color4B c) : colour_(c) {}
    const char* typeName() const override { return "Box"; }
    void draw(RenderContext& ctx) override {
        // The rectangle starts at the node's own origin; the transform in the context places it,
        // anchor included.
        ctx.renderer.fillRect({{0, 0}, getContentSize()}, ctx.transform, colour_, BlendMode::Normal);
    }
    // The text is the same for each Box, whatever its colour. It shows that a subclass can add its
    // own field to the dump.
    void describe(DumpWriter& w) const override { w.field("paint", "red"); }

private:
    Color4B colour_;
};

// A grey screen with a red 100 x 100 box centred on (300, 200) that counts the taps on it.
class TapLayer : public Layer {
public:
    int taps = 0;
    bool init() override {
        enableTouchHandlers();
        auto bg = std::make_shared<Box>(Color4B{90, 90, 90, 255});
        bg->setContentSize(getContentSize());
        // Order -1 puts the background behind the box and first in the dump, so the box is
        // children[1].
        addChild(bg, -1);
        auto box = std::make_shared<Box>(Color4B{255, 0, 0, 255});
        box->setName("box");
        box->setContentSize({100, 100});
        // With the anchor in the middle the position is the centre, so the box spans 250 to 350
        // across and 150 to 250 up.
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(300, 200);
        addChild(box);
        return true;
    }
    // Claims a touch only when it starts on the box. onTouchEnded can then count without a check
    // of its own, since an unclaimed touch does not reach it.
    bool onTouchBegan(Touch* t, Event*) override {
        return getChildByName("box")->getBoundingBox().containsPoint(t->getLocation());
    }
    void onTouchEnded(Touch*, Event*) override { ++taps; }
};

// The pointer written to out is borrowed: it is valid only as long as something owns the returned
// scene.
Ref<Scene> tapScene(TapLayer** out) {
    auto s = Scene::create();
    auto l = std::make_shared<TapLayer>();
    l->init();
    *out = l.get();
    s->addChild(l);
    return s;
}

// RGBA of a pixel given in design units (origin bottom-left) on a 1:1 frame.
std::array<int, 4> pixel(const Image& img, int x, int y) {
    // Image rows run top-down, so y is flipped: (300, 200) in a 640 x 480 image is row 279, byte
    // offset (279 * 640 + 300) * 4. Nothing is range-checked, so the point must lie inside the
    // image.
    const uint8_t* p = &img.pixels[((img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(Harness, RunsASceneWithTapsDumpAndShot) {
    Harness h(640, 480);
    TapLayer* layer = nullptr;
    h.run(tapScene(&layer));
    h.stepFrames(2);
    h.tap(300, 200);
    h.tap(10, 10);  // off the box: not claimed
    EXPECT_EQ(layer->taps, 1);

    auto doc = h.dump();
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["scene"].GetString(), "TapLayer");
    const auto& layerJson = doc["root"]["children"][0];
    EXPECT_STREQ(layerJson["class"].GetString(), "TapLayer");
    const auto& box = layerJson["children"][1];  // after the background (z -1)
    EXPECT_STREQ(box["name"].GetString(), "box");
    EXPECT_STREQ(box["paint"].GetString(), "red");
    EXPECT_EQ(box["world"][0].GetDouble(), 300);
    // The left edge is 300 - 100 / 2 = 250.
    EXPECT_EQ(box["bbox"][0].GetDouble(), 250);
    EXPECT_EQ(box["bbox"][3].GetDouble(), 100);
    EXPECT_TRUE(box["visible"].GetBool());
    EXPECT_EQ(h.find("box"), layer->getChildByName("box"));

    Image img = h.shot();
    ASSERT_EQ(img.width, 640);
    EXPECT_EQ(pixel(img, 300, 200), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(img, 100, 400), (std::array<int, 4>{90, 90, 90, 255}));

    auto path = (std::filesystem::temp_directory_path() / "kelvara_harness_shot.png").string();
    ASSERT_TRUE(h.shot(path));
    // Reading the file back checks the PNG writer and reader together.
    auto back = loadPngFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(pixel(*back, 300, 200), (std::array<int, 4>{255, 0, 0, 255}));
    std::filesystem::remove(path);
    // Two images were taken, one in memory and one to a file, yet a single event is expected.
    EXPECT_EQ(h.trace("shot").size(), 1u);
}

TEST(Harness, FadeGoesThroughBlackHalfway) {
    Harness h(320, 240);
    TapLayer* first = nullptr;
    TapLayer* second = nullptr;
    h.run(tapScene(&first));
    h.stepFrames(1);
    Director::instance().replaceScene(tapScene(&second), 0.5f);
    h.stepFrames(1);  // applied: fade time 0, the old scene fully shown
    // The point (50, 50) is background in both scenes, so any change of its colour comes from the
    // fade alone.
    EXPECT_EQ(pixel(h.shot(), 50, 50), (std::array<int, 4>{90, 90, 90, 255}));
    h.stepFrames(15);  // 0.25 s: all black
    EXPECT_EQ(pixel(h.shot(), 50, 50), (std::array<int, 4>{0, 0, 0, 255}));
    h.stepFrames(8);  // fading in: something between
    // Now at 23 / 60 s, 8 frames into the 15 of the second half. Only a value strictly between
    // black and full grey is asked for, which leaves the exact curve open.
    auto mid = pixel(h.shot(), 50, 50);
    EXPECT_GT(mid[0], 0);
    EXPECT_LT(mid[0], 90);
    h.stepFrames(7);
    EXPECT_EQ(pixel(h.shot(), 50, 50), (std::array<int, 4>{90, 90, 90, 255}));
    EXPECT_FALSE(Director::instance().isInTransition());
}

TEST(Harness, ShowAllLeavesBlackBarsAndMapsTouches) {
    Harness h(1000, 300);  // far wider than 4:3
    Director::instance().setDesignResolutionSize(640, 480, ResolutionPolicy::ShowAll);
    TapLayer* layer = nullptr;
    h.run(tapScene(&layer));
    h.stepFrames(1);
    Image img = h.shot();
    // Scale 300 / 480 = 0.625; the 400-pixel design area is centred: bars of 300 pixels.
    EXPECT_EQ(pixel(img, 100, 150), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(img, 900, 150), (std::array<int, 4>{0, 0, 0, 255}));
    // The box covers about 456 to 519 across and 94 to 156 up in pixels, so this point lies above
    // it and shows the background.
    EXPECT_EQ(pixel(img, 500, 280), (std::array<int, 4>{90, 90, 90, 255}));
    // The box centre (300, 200) in pixels, top-down.
    Vec2 design = Director::instance().pixelToDesign({300 + 300 * 0.625f, 300 - 200 * 0.625f});
    // The pixel is (487.5, 175). Back again: (487.5 - 300) / 0.625 = 300 and (300 - 175) / 0.625 =
    // 200.
    EXPECT_NEAR(design.x, 300, 0.01);
    EXPECT_NEAR(design.y, 200, 0.01);
}

TEST(Harness, ScriptsDriveTheScene) {
    Harness h(640, 480);
    TapLayer* layer = nullptr;
    h.run(tapScene(&layer));
    auto errors = h.runScript("wait 0.1\ntap 300 200\ndrag 300 200 310 210 0.1\n");
    EXPECT_TRUE(errors.empty());
    // The drag counts as well: it starts on the box, so its touch is claimed and its end adds the
    // second tap.
    EXPECT_EQ(layer->taps, 2);
    // The tap itself takes one frame between the wait and the drag.
    EXPECT_NEAR(h.time(), 0.1 + 1.0 / 60 + 0.1, 1e-3);
    EXPECT_EQ(h.runScript("tap 1\n"), (std::vector<std::string>{"line 1: tap needs 2 number(s), got 1"}));
}

}  // namespace

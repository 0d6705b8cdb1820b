// Sprites drawn through the node tree: trimmed and turned frames at the right pixels, flips,
// draw order, opacity and colour, empty and missing pictures.

#include <memory>
#include <vector>

#include "PackFixture.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"

namespace eng {
namespace {

using namespace eng::testing;

// Each test gets the fixture pack, a 128 x 128 device without a window and an empty root. A failed
// ASSERT in SetUp() keeps the test body from running, so tests may use the device unchecked. The
// root is declared after the device and is therefore destroyed before it.
class SpriteTest : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(plist));
        device = RenderDevice::create({.width = 128, .height = 128, .headless = true});
        ASSERT_TRUE(device);
        root = Node::create();
    }
    // Draws the whole tree as one frame. Each call clears first, so a test can change the tree and
    // draw again without traces of the earlier picture.
    Image draw(Color4B clear = kBlack) {
        device->beginFrame(clear);
        RenderContext ctx(device->renderer());
        root->visit(ctx);
        device->endFrame();
        return device->readPixels();
    }
    // Checks the four quadrant colours of the visible part `trimmed` (sprite space) of a sprite.
    void expectQuadrants(const Image& img, const Node& sprite, Rect trimmed, bool flipX = false,
                         bool flipY = false) {
        // Samples the middle of each quadrant, a quarter and three quarters along each side, far
        // from the borders where filtering mixes colours. For {4, 7, 20, 10} the points are x 9
        // and 19, y 9.5 and 14.5, then taken to world space by the sprite's own transform, so
        // position, scale and rotation need no separate handling.
        const Affine t = sprite.getNodeToWorldTransform();
        for (bool right : {false, true})
            for (bool top : {false, true}) {
                const Vec2 p{trimmed.minX() + trimmed.size.width * (right ? 0.75f : 0.25f),
                             trimmed.minY() + trimmed.size.height * (top ? 0.75f : 0.25f)};
                const Color4B got = pixelAt(img, t.apply(p));
                // The comparison with the flip swaps sides: with flipX set, the point on the right
                // expects the colour of the left, and the same holds for top and bottom.
                EXPECT_TRUE(near(got, quadrantColour(right != flipX, top != flipY), 8))
                    << "right=" << right << " top=" << top << " got " << str(got);
            }
    }
    std::unique_ptr<RenderDevice> device;
    Ref<Node> root;
};

TEST_F(SpriteTest, TrimmedFramesSitInsideTheirOriginalSize) {
    for (const char* name : {"Scene/trim.png", "Scene/trimrot.png"}) {
        SCOPED_TRACE(name);
        root->removeAllChildren();
        auto s = Sprite::createWithSpriteFrameName(name);
        // The size is that of the untrimmed picture, so layout and anchor do not depend on how
        // much the packer cut away.
        EXPECT_EQ(s->getContentSize(), Size(30, 20));
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        s->setPosition(60, 50);
        s->setScale(2);
        root->addChild(s);
        Image img = draw();
        // Visible part: 4 px from the left and 3 from the top of the 30 x 20 original.
        expectQuadrants(img, *s, {4, 7, 20, 10});
        const Affine t = s->getNodeToWorldTransform();
        // One point in each margin: x 2 is left of 4, x 26 right of 24, y 5 below 7 and y 18.5
        // above 17. All lie inside the 30 x 20 size, yet nothing may be drawn there.
        for (Vec2 margin : {Vec2{2, 10}, Vec2{26, 10}, Vec2{15, 5}, Vec2{15, 18.5f}})
            EXPECT_EQ(pixelAt(img, t.apply(margin)), kBlack) << margin.x << "," << margin.y;
    }
}

// Hidden rectangles leave out exactly their pixels: everything else is the whole picture's pixels
// (trimmed picture, texels from the right place of the atlas), and what is left out is not filled.
TEST_F(SpriteTest, HiddenRectsLeaveOutOnlyTheirPixels) {
    // The colours change from texel to texel, so a strip drawn from the wrong place in the atlas
    // shows. Alpha runs from 120 to 255, so for most pixels drawing one twice, where two strips
    // overlap, would show as well.
    auto atlas = std::make_shared<Image>(Image::blank(128, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 128; ++x)
            atlas->set(
                x, y, {uint8_t(x * 2), uint8_t(y * 2), uint8_t((x * y) & 255), uint8_t(120 + (x + y) % 136)});
    // A 90 x 70 picture trimmed out of a 100 x 80 original: node x 4..94, y 6..76.
    auto frame = SpriteFrame::create("hidden", std::shared_ptr<const Image>(atlas), {10, 5, 90, 70}, false,
                                     {-1, 1}, {100, 80});
    auto s = Sprite::createWithSpriteFrame(frame);
    // Corner anchor, whole-number position and scale 1 make one texel fall on one pixel, which is
    // what allows exact comparison below.
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 20);
    root->addChild(s);
    const Image whole = draw();
    const double wholeFill = device->pixelsFilled();

    struct Case {
        const char* name;
        std::vector<Rect> holes;
    };
    // "across an edge" hides only the part over the picture, x 4 to 40 and y 40 to 76, or 1296
    // pixels. "overlapping" hides 900 + 900 - 150 = 1650, the shared part counting once. The holes
    // of "outside the picture" end at x 3 and begin at x 96, so they touch nothing.
    const Case cases[] = {
        {"inside", {{20, 30, 30, 20}}},
        {"across an edge", {{-10, 40, 50, 100}}},
        {"overlapping", {{20, 20, 30, 30}, {40, 35, 30, 30}}},
        {"a row, as cards lie", {{10, 20, 20, 40}, {40, 20, 20, 40}, {70, 20, 20, 40}}},
        {"outside the picture", {{0, 0, 3, 80}, {96, 0, 10, 80}}},
        {"all of it", {{0, 0, 100, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->setHiddenRects(c.holes);
        const Image part = draw();
        double hiddenArea = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Takes the centre of the pixel back to node space: image rows run downwards, and
                // the sprite stands at (10, 20). Pixel (30, 60) becomes (20.5, 47.5), which the
                // first case hides. Using centres keeps the points off the edges of the holes.
                const Vec2 node{float(x) + 0.5f - 10, 128 - float(y) - 0.5f - 20};
                bool hidden = false;
                // The visible part starts at x (100 - 90) / 2 - 1 = 4 and y (80 - 70) / 2 + 1 = 6.
                // A pixel in several holes is still marked once.
                for (const Rect& h : c.holes)
                    hidden = hidden || (h.containsPoint(node) && Rect(4, 6, 90, 70).containsPoint(node));
                hiddenArea += hidden;
                ASSERT_EQ(part.at(x, y), hidden ? kBlack : whole.at(x, y)) << x << "," << y;
            }
        // Hidden pixels must cost no filling at all; covering them up afterwards would give the
        // right picture but fail here.
        EXPECT_DOUBLE_EQ(device->pixelsFilled(), wholeFill - hiddenArea);
    }
    s->setHiddenRects({});
    EXPECT_EQ(draw().pixels, whole.pixels);
}

TEST_F(SpriteTest, TurnedFrameDrawsTheSamePixelsAsTheUprightOne) {
    auto upright = Sprite::createWithSpriteFrameName("Scene/trim.png");
    auto turned = Sprite::createWithSpriteFrameName("Scene/trimrot.png");
    for (auto& s : {upright, turned}) {
        s->setPosition(64, 64);
        // Different scales along x and y, together with the quarter turn, would expose a turned
        // frame whose sides are swapped at the wrong step.
        s->setScale(2.5f, 1.5f);
        s->setRotation(90);
    }
    root->addChild(upright);
    Image a = draw();
    root->removeAllChildren();
    root->addChild(turned);
    Image b = draw();
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differ += !near(a.at(x, y), b.at(x, y), 8);
    EXPECT_LE(differ, 8) << "only edge pixels may differ by filtering";
}

TEST_F(SpriteTest, FlipsMirrorTheWholeOriginalPicture) {
    struct Case {
        bool flipX, flipY;
        Rect trimmed;  // where the visible part moves
    };
    // A flip mirrors within the original 30 x 20, so the margins change sides: x becomes 30 - 4 -
    // 20 = 6 and y becomes 20 - 7 - 10 = 3. Mirroring only the visible part would leave it at (4,
    // 7).
    const Case cases[] = {
        {true, false, {6, 7, 20, 10}}, {false, true, {4, 3, 20, 10}}, {true, true, {6, 3, 20, 10}}};
    for (const char* name : {"Scene/trim.png", "Scene/trimrot.png"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " flipX=" + std::to_string(c.flipX) +
                         " flipY=" + std::to_string(c.flipY));
            root->removeAllChildren();
            auto s = Sprite::createWithSpriteFrameName(name);
            s->setPosition(60, 60);
            s->setScale(3);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            root->addChild(s);
            expectQuadrants(draw(), *s, c.trimmed, c.flipX, c.flipY);
        }
}

TEST_F(SpriteTest, ChildrenDrawByZOrderThenOrderOfAdding) {
    auto frame = [](Color4B c) {
        return SpriteFrame::createWithImage("", std::make_shared<const Image>(solid(4, 4, c)));
    };
    auto make = [&](Color4B c, Vec2 p, float scale = 1) {
        auto s = Sprite::createWithSpriteFrame(frame(c));
        s->setScale(scale);
        s->setPosition(p);
        return s;
    };
    // The parent covers world 44..84 square; each child is a 40 px square around its parent-space point.
    const Color4B kYellow{255, 255, 0, 255};
    // The 4 x 4 picture at scale 10 gives a 40 px square with its corner at 44. Children inherit
    // the scale, so a child at (2, 3) has its centre at (44 + 20, 44 + 30) = (64, 74).
    auto parent = make(kWhite, {64, 64}, 10);
    root->addChild(parent);
    parent->addChild(make(kRed, {2, 3}), 2);           // x 44..84, y 54..94
    parent->addChild(make(kGreen, {1, 2.5f}), 1);      // x 34..74, y 49..89
    parent->addChild(make(kBlue, {0.5f, 0.5f}), -1);   // x 29..69, y 29..69, under the parent's picture
    parent->addChild(make(kYellow, {3.5f, 0.5f}), 1);  // x 59..99, y 29..69, same z as green, added later
    Image img = draw();
    EXPECT_EQ(pixelAt(img, {64, 64}), kRed);
    EXPECT_EQ(pixelAt(img, {47, 47}), kWhite) << "the z -1 child is under the parent";
    EXPECT_EQ(pixelAt(img, {30, 30}), kBlue) << "its part outside the parent shows";
    EXPECT_EQ(pixelAt(img, {82, 47}), kYellow);
    // Green and yellow both cover this point, while red starts only at y 54, so the order of
    // adding alone decides.
    EXPECT_EQ(pixelAt(img, {66, 51}), kYellow) << "added after green at the same z";
    EXPECT_EQ(pixelAt(img, {40, 80}), kGreen);

    // Index 0 has to be red, the first child added, although it has the highest z. The test relies
    // on drawing leaving getChildren() in the order of adding.
    parent->reorderChild(parent->getChildren()[0].get(), -5);  // red below the parent now
    img = draw();
    EXPECT_EQ(pixelAt(img, {64, 64}), kYellow) << "red went below the parent";
}

TEST_F(SpriteTest, ColourAndOpacityTintThePicture) {
    auto white = SpriteFrame::createWithImage("white", std::make_shared<const Image>(solid(4, 4, kWhite)));
    auto parent = Node::create();
    root->addChild(parent);
    auto a = Sprite::createWithSpriteFrame(white);
    auto b = Sprite::createWithSpriteFrame(white);
    auto c = Sprite::createWithSpriteFrame(white);
    for (auto* s : {a.get(), b.get(), c.get()}) s->setScale(5);
    a->setPosition(20, 20);
    b->setPosition(60, 20);
    c->setPosition(100, 20);
    // Tints multiply the picture's colours, so a white picture shows the tint itself, and at
    // opacity 128 over black it gives 128 grey.
    a->setColor({255, 0, 0});
    b->setOpacity(128);
    c->setColor({166, 166, 166});
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    Image img = draw();
    EXPECT_EQ(pixelAt(img, {20, 20}), kRed);
    EXPECT_TRUE(near(pixelAt(img, {60, 20}), {128, 128, 128, 255}, 2));
    EXPECT_EQ(pixelAt(img, {100, 20}), Color4B(166, 166, 166, 255));

    // Passing opacity down has to be switched on for the parent. The factors then multiply: the
    // sprite already at 128 comes out at 128 * 128 / 255, about 64, and the opaque red one at 128.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    img = draw();
    EXPECT_TRUE(near(pixelAt(img, {20, 20}), {128, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixelAt(img, {60, 20}), {64, 64, 64, 255}, 2));

    parent->setOpacity(0);
    img = draw();
    EXPECT_EQ(pixelAt(img, {20, 20}), kBlack);
}

TEST_F(SpriteTest, AdditiveSpritesAddLight) {
    auto s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithImage("", std::make_shared<const Image>(solid(4, 4, {0, 0, 200, 255}))));
    s->setBlendMode(BlendMode::Additive);
    s->setScale(10);
    s->setPosition(64, 64);
    root->addChild(s);
    // Blue adds up to 100 + 200 = 300 and stops at 255 instead of wrapping round, while red keeps
    // the background's 100 because the sprite adds nothing to it.
    EXPECT_EQ(pixelAt(draw({100, 0, 100, 255}), {64, 64}), Color4B(100, 0, 255, 255));
}

TEST_F(SpriteTest, EmptyAndMissingPicturesGiveEmptySprites) {
    auto empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->frameName(), "");
    EXPECT_FALSE(empty->getSpriteFrame());

    // An unknown name still gives a usable sprite, without a frame and with size zero, so callers
    // get no null pointer but must check getSpriteFrame() before using it.
    auto missing = Sprite::createWithSpriteFrameName("no such frame.png");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->getSpriteFrame());
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(missing->frameName(), "");

    auto noFile = Sprite::create(std::string_view(dir + "/absent.png"));
    ASSERT_TRUE(noFile);
    EXPECT_FALSE(noFile->getSpriteFrame());

    root->addChild(empty);
    root->addChild(missing);
    EXPECT_EQ(pixelAt(draw(), {64, 64}), kBlack);

    // An existing sprite re-initialised with a missing frame becomes empty too.
    auto s = Sprite::createWithSpriteFrameName("plain.png");
    // The false result does not mean that nothing changed: the old picture and its size are gone
    // as well.
    EXPECT_FALSE(s->initWithSpriteFrameName("gone.png"));
    EXPECT_FALSE(s->getSpriteFrame());
    EXPECT_EQ(s->getContentSize(), Size());
}

TEST_F(SpriteTest, ReinitialisingSwapsThePictureInPlace) {
    auto s = Sprite::createWithSpriteFrameName("plain.png");
    s->setPosition(40, 50);
    s->setScale(2);
    s->setRotation(15);
    s->setOpacity(90);
    s->setFlippedX(true);
    // Position, scale, rotation and opacity belong to the node and survive a new picture, while
    // the flip set above is reset by the init call.
    ASSERT_TRUE(s->initWithSpriteFrameName("Scene/trim.png"));
    EXPECT_EQ(s->frameName(), "Scene/trim.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getPosition(), Vec2(40, 50));
    EXPECT_EQ(s->getScale(), 2);
    EXPECT_EQ(s->getRotation(), 15);
    EXPECT_EQ(s->getOpacity(), 90);
    EXPECT_FALSE(s->isFlippedX());

    // Setting a frame (as animations do) keeps the flips.
    s->setFlippedX(true);
    // Unlike initWithSpriteFrameName(), this call leaves the flips alone, but the content size
    // still follows the new frame.
    s->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName("plain.png"));
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
}

TEST_F(SpriteTest, FileSpritesShowTheWholeImage) {
    Image pic = Image::blank(20, 10);
    putQuadrants(pic, 0, 0, 20, 10, false);
    ASSERT_TRUE(savePng(pic, dir + "/house.png"));
    const std::string path = dir + "/house.png";
    auto s = Sprite::create(std::string_view(path));
    ASSERT_TRUE(s->getSpriteFrame());
    EXPECT_EQ(s->frameName(), path);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    auto again = Sprite::create(std::string_view(path));
    // Compares the pictures and not the frames: two sprites made from one path share the decoded
    // image, whether or not they share a frame object.
    EXPECT_EQ(again->getSpriteFrame()->picture(), s->getSpriteFrame()->picture()) << "one image per file";
    s->setPosition(64, 64);
    s->setScale(3);
    root->addChild(s);
    expectQuadrants(draw(), *s, {0, 0, 20, 10});
}

TEST_F(SpriteTest, DumpNamesTheFrame) {
    struct Fields : DumpWriter {
        // The starting value tells a field that was never written from one written empty, which is
        // what the sprite without a picture must report at the end.
        std::string frame = "<none>";
        void field(std::string_view key, std::string_view value) override {
            if (key == "frame") frame = value;
        }
        void field(std::string_view, double) override {}
        void field(std::string_view, bool) override {}
    };
    Fields f;
    // An alias has the same rectangle as "three.png", so this shows that the dump gives the name
    // the sprite was made with.
    auto s = Sprite::createWithSpriteFrameName("three-alias.png");
    EXPECT_STREQ(s->typeName(), "Sprite");
    s->describe(f);
    EXPECT_EQ(f.frame, "three-alias.png");
    Fields e;
    Sprite::create()->describe(e);
    EXPECT_EQ(e.frame, "");
}

}  // namespace
}  // namespace eng

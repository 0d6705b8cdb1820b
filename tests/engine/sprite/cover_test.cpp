// Pixels under opaque pictures left out: the frame is the same pixel for pixel, and fewer pixels
// are filled only where something opaque, upright and plainly drawn lies above.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "PackFixture.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ClippingNode.h"

namespace eng {
namespace {

using namespace eng::testing;

// Rectangles come out largest first, and pixels already taken are not counted again. In "rounded
// corners" the middle rows (4 x 2) and the middle columns (2 x 4) tie at 8 pixels; the wide one is
// expected, which leaves a 2 x 1 strip above and one below.
TEST(OpaqueRects, FindTheLargestWhollyOpaqueRectanglesInTurn) {
    // '#' opaque, '+' half covered, '.' clear; rows from the top.
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        // Expected rectangles count from this area's corner, not the picture's: the area at (1,1)
        // finds its block at (0,0). An area reaching past the picture gives nothing rather than
        // being cut to fit.
        int x, y, w, h;  // the area looked at
        // The first caps how many rectangles are returned, the second drops those too small to be
        // worth keeping: with 2, the single pixel left over in "too thin to count" is ignored.
        int most, smallest;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"all opaque", {"###", "###"}, 0, 0, 3, 2, 4, 1, {{0, 0, 3, 2}}},
        {"nothing opaque", {"+.", ".+"}, 0, 0, 2, 2, 4, 1, {}},
        {"rounded corners",
         {".##.", "####", "####", ".##."},
         0,
         0,
         4,
         4,
         4,
         1,
         {{0, 1, 4, 2}, {1, 0, 2, 1}, {1, 3, 2, 1}}},
        {"the most pixels, not the tallest", {"#..", "##+", "##.", "##."}, 0, 0, 3, 4, 1, 1, {{0, 1, 2, 3}}},
        {"soft edge below", {"####", "####", "++++"}, 0, 0, 4, 3, 4, 1, {{0, 0, 4, 2}}},
        {"too thin to count", {"####", "####", "#..."}, 0, 0, 4, 3, 4, 2, {{0, 0, 4, 2}}},
        {"an area inside", {"....", ".##.", ".##+", "...."}, 1, 1, 3, 3, 4, 1, {{0, 0, 2, 2}}},
        {"an area past the edge", {"##", "##"}, 1, 0, 2, 2, 4, 1, {}},
        {"an empty area", {"##"}, 0, 0, 0, 1, 4, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is taken from the first row, so the rows of a case must be equally long.
        Image img = Image::blank(int(std::strlen(c.rows[0])), int(c.rows.size()));
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const char p = c.rows[size_t(y)][x];
                img.set(x, y, {200, 100, 50, uint8_t(p == '#' ? 255 : p == '+' ? 128 : 0)});
            }
        EXPECT_EQ(opaqueRects(img, c.x, c.y, c.w, c.h, c.most, c.smallest), c.expected);
    }
}

// Draws one node tree with and without covered parts left out, then compares the pixels read back
// and the device's count of pixels filled. Equal pixels show that nothing visible was lost; the
// count shows whether anything was saved.
class CoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = RenderDevice::create({.width = 160, .height = 120, .headless = true});
        ASSERT_TRUE(device);
        root = Node::create();
        // An opaque background of many colours, one to one on the pixels.
        auto bg = std::make_shared<Image>(Image::blank(160, 120));
        // Neighbouring pixels differ, so a part of the background wrongly left out or shifted
        // changes the frame. The casts wrap: x = 86 gives 258, stored as 2.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                bg->set(x, y, {uint8_t(x * 3), uint8_t(y * 2), uint8_t(x ^ y), 255});
        background = picture("bg", bg);
        background->setAnchorPoint({0, 0});
        root->addChild(background);
        // A card with clear corners and a soft rim around its opaque middle.
        auto card = std::make_shared<Image>(Image::blank(60, 40));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool rim = x < 3 || y < 3 || x >= 57 || y >= 37;
                // The corner test wins over the rim, so the 6 x 6 corners are fully clear. The
                // opaque rest splits into a 48 x 34 block at (6,3) and two 3 x 28 strips beside
                // it, within the four rectangles that picture() asks for.
                const bool corner = (x < 6 || x >= 54) && (y < 6 || y >= 34);
                card->set(x, y,
                          {uint8_t(250 - x), uint8_t(y * 5), 90,
                           uint8_t(corner ? 0
                                   : rim  ? 140
                                          : 255)});
            }
        cardFrame = card;
    }
    // Opaque rectangles are worked out from the image and stored on a new frame, so sprites made
    // from the same image do not share a frame.
    Ref<Sprite> picture(const char* name, const std::shared_ptr<Image>& img) {
        auto frame = SpriteFrame::createWithImage(name, std::shared_ptr<const Image>(img));
        frame->setOpaqueRects(opaqueRects(*img, 0, 0, img->width, img->height, 4, 1));
        return Sprite::createWithSpriteFrame(frame);
    }
    // Hidden rectangles stay on a sprite between draws. The plain pass therefore clears them
    // first, or it would repeat the savings of an earlier pass and the comparison would prove
    // nothing.
    Image draw(bool leaveOut) {
        if (leaveOut) {
            Node::leaveOutCovered(*root);
        } else {
            for (Sprite* s : sprites) s->setHiddenRects({});
        }
        device->beginFrame(kBlack);
        RenderContext ctx(device->renderer());
        root->visit(ctx);
        device->endFrame();
        return device->readPixels();
    }
    std::unique_ptr<RenderDevice> device;
    Ref<Node> root;
    Ref<Sprite> background;
    std::shared_ptr<Image> cardFrame;
    // Sprites whose hidden rectangles the plain pass clears. The pointers own nothing, so a test
    // must refill the list before drawing once it has replaced its sprites.
    std::vector<Sprite*> sprites;
};

TEST_F(CoverTest, LeavesOutOnlyWhatOpaquePicturesAboveCover) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, Sprite& card)> place;
        // True where the card must save background pixels; false where it may not count as a cover
        // because what lies beneath could show through or around it.
        bool fillDrops;
    };
    const Case cases[] = {
        {"upright, whole pixels", [](Node&, Sprite& c) { c.setPosition(50, 40); }, true},
        {"between pixels", [](Node&, Sprite& c) { c.setPosition(50.5f, 40.25f); }, true},
        {"scaled", [](Node&, Sprite& c) { c.setPosition(70, 60), c.setScale(1.3f, 0.8f); }, true},
        {"flipped", [](Node&, Sprite& c) { c.setPosition(60, 50), c.setFlippedX(true), c.setFlippedY(true); },
         true},
        {"half off the screen", [](Node&, Sprite& c) { c.setPosition(150, 110); }, true},
        {"turned", [](Node&, Sprite& c) { c.setPosition(80, 60), c.setRotation(30); }, false},
        {"translucent", [](Node&, Sprite& c) { c.setPosition(80, 60), c.setOpacity(200); }, false},
        {"added light", [](Node&, Sprite& c) { c.setPosition(80, 60), c.setBlendMode(BlendMode::Additive); },
         false},
        {"parent fading",
         [](Node& p, Sprite& c) {
             c.setPosition(80, 60);
             // The card's own opacity stays full here; cascading brings the parent's 100 down to
             // it, so checking the sprite alone would wrongly take it for a cover.
             p.setCascadeOpacityEnabled(true);
             p.setOpacity(100);
         },
         false},
        {"hidden parent", [](Node& p, Sprite& c) { c.setPosition(80, 60), p.setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This takes the background out too. The fixture's reference keeps it alive, and it goes
        // back first so that the card is drawn above it.
        root->removeAllChildren();
        root->addChild(background);
        auto parent = Node::create();
        root->addChild(parent);
        auto card = picture("card", cardFrame);
        parent->addChild(card);
        sprites = {background.get(), card.get()};
        c.place(*parent, *card);

        const Image whole = draw(false);
        // The count belongs to the latest frame, so it has to be read before the next draw.
        const double wholeFill = device->pixelsFilled();
        const Image part = draw(true);
        const double partFill = device->pixelsFilled();
        EXPECT_EQ(part.pixels, whole.pixels);
        if (c.fillDrops)
            EXPECT_LT(partFill, wholeFill);
        else
            EXPECT_DOUBLE_EQ(partFill, wholeFill);
    }
}

// What a clip or a node drawing its own subtree holds covers nothing: the clip shows only part of
// it. Pictures beneath stay whole, and what is inside may itself be left out under a later cover.
TEST_F(CoverTest, NothingInsideAClipCovers) {
    // The card is 60 x 40 but the clip shows 20 x 20 of it. Counting its whole opaque middle as a
    // cover would leave holes in the background outside the clip.
    auto clip = ClippingNode::create(Rect(0, 0, 20, 20));
    clip->setPosition(40, 40);
    root->addChild(clip);
    auto inside = picture("card", cardFrame);
    inside->setAnchorPoint({0, 0});
    clip->addChild(inside);
    sprites = {background.get(), inside.get()};
    const Image whole = draw(false);
    const double wholeFill = device->pixelsFilled();
    EXPECT_EQ(draw(true).pixels, whole.pixels);
    EXPECT_DOUBLE_EQ(device->pixelsFilled(), wholeFill);

    auto over = picture("card", cardFrame);
    over->setPosition(45, 45);
    root->addChild(over);
    // The new card joins the list before the plain draw, which must start with no hidden
    // rectangles on any of the three sprites.
    sprites.push_back(over.get());
    const Image covered = draw(false);
    const double coveredFill = device->pixelsFilled();
    EXPECT_EQ(draw(true).pixels, covered.pixels);
    EXPECT_LT(device->pixelsFilled(), coveredFill);
    // The lower fill could come from the background alone; this shows that the clipped card was
    // itself partly left out.
    EXPECT_FALSE(inside->getHiddenRects().empty());
}

// A picture's clear parts are not drawn where it is copied one to one: the same frame, fewer pixels.
TEST_F(CoverTest, ClearPartsOfAPictureAreNotDrawn) {
    // The rim is 10 pixels wide at the sides and 8 at top and bottom, leaving a clear hole of 60 x
    // 44. Its alpha runs from 90 to 169, so no part of the ring is opaque and covering plays no
    // role here.
    auto ring = std::make_shared<Image>(Image::blank(80, 60));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (x < 10 || x >= 70 || y < 8 || y >= 52)
                ring->set(x, y, {uint8_t(x * 3), 40, uint8_t(y * 4), uint8_t(90 + x)});
    auto frame = SpriteFrame::createWithImage("ring", std::shared_ptr<const Image>(ring));
    frame->setClearRects(clearRects(*ring, 0, 0, 80, 60, 4, 8));
    ASSERT_EQ(frame->clearRects().size(), 1u);
    auto s = Sprite::createWithSpriteFrame(frame);
    root->addChild(s);
    struct Case {
        const char* name;
        std::function<void(Sprite&)> place;
        bool fillDrops;
    };
    const Case cases[] = {
        {"one to one", [](Sprite& r) { r.setPosition(60, 50); }, true},
        {"flipped", [](Sprite& r) { r.setPosition(60, 50), r.setFlippedX(true); }, false},
        {"scaled", [](Sprite& r) { r.setPosition(60, 50), r.setScale(1.5f); }, false},
        {"added light", [](Sprite& r) { r.setPosition(61, 49), r.setBlendMode(BlendMode::Additive); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One sprite serves all the cases, so the flip, scale and blend of the case before must be
        // undone; each case sets its own position.
        s->setFlippedX(false), s->setScale(1), s->setBlendMode(BlendMode::Normal);
        c.place(*s);
        const Image drawn = draw(false);
        const double fill = device->pixelsFilled();
        // The sprite keeps using this frame, so emptying its list makes the next draw fill the
        // hole as well. The list is put back afterwards for the next case.
        frame->setClearRects({});
        const Image whole = draw(false);
        const double wholeFill = device->pixelsFilled();
        frame->setClearRects(clearRects(*ring, 0, 0, 80, 60, 4, 8));
        EXPECT_EQ(drawn.pixels, whole.pixels);
        // The saving must be exactly the hole, 60 * 44 = 2640 pixels. Flipped or scaled, the ring
        // is no longer a one-to-one copy and is filled whole.
        if (c.fillDrops)
            EXPECT_DOUBLE_EQ(fill, wholeFill - 60 * 44);
        else
            EXPECT_DOUBLE_EQ(fill, wholeFill);
    }
}

}  // namespace
}  // namespace eng

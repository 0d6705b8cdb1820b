// Node trees drawn into pictures and saved as PNG files.

#include <chrono>
#include <thread>

#include "PackFixture.h"
#include "eng/core/Files.h"
#include "eng/core/MainThread.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/ActionManager.h"
#include "eng/sprite/RenderTexture.h"
#include "eng/sprite/Sprite.h"
#include "support/ScratchDir.h"

namespace eng {
namespace {

using namespace eng::testing;

Ref<Node> halfRedCard() {
    auto card = Node::create();
    auto s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithImage("", std::make_shared<const Image>(solid(4, 2, {255, 0, 0, 128}))));
    // With the anchor at the corner, the position is the bottom-left pixel: the red part covers x
    // 1 to 5 and y 1 to 3 of the 8 x 4 card, the blue dot the single pixel at (7, 3).
    s->setAnchorPoint({0, 0});
    s->setPosition(1, 1);
    card->addChild(s);
    auto dot = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithImage("", std::make_shared<const Image>(solid(1, 1, kBlue))));
    dot->setAnchorPoint({0, 0});
    dot->setPosition(7, 3);
    card->addChild(dot);
    return card;
}

// Image rows run from the top and node space from the bottom, so in a height of 4 the red part at
// y 1 to 3 lands in rows 1 and 2, and the dot at y 3 in row 0. Red must stay 255 at alpha 128, not
// darkened by its opacity. A failed ASSERT leaves only this helper, not the test that called it.
void expectCard(const Image& img) {
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 4);
    EXPECT_TRUE(near(img.at(1, 2), {255, 0, 0, 128}, 2)) << str(img.at(1, 2));
    EXPECT_TRUE(near(img.at(4, 1), {255, 0, 0, 128}, 2));
    EXPECT_EQ(img.at(0, 0), kClear);
    EXPECT_EQ(img.at(1, 3), kClear) << "origin at the bottom left";
    EXPECT_EQ(img.at(7, 0), kBlue);
}

TEST(RenderTexture, DrawsIntoATransparentPicture) {
    auto card = halfRedCard();
    expectCard(renderNode(*card, 8, 4));  // no device: a temporary one
    auto device = RenderDevice::create({.width = 32, .height = 32, .headless = true});
    device->setDesignToPixels(3, {5, 5});
    expectCard(renderNode(*card, 8, 4));  // the device's design mapping does not apply
    // The view moves the whole tree.
    Image moved = renderNode(*card, 8, 4, {1, 0, 0, 1, -1, -1});
    // The view shifts by (-1, -1), so the dot goes from (7, 3) to (6, 2), which is row 4 - 1 - 2 =
    // 1.
    EXPECT_EQ(moved.at(6, 1), kBlue);
    // A size of zero gives an empty picture.
    EXPECT_EQ(renderNode(*card, 0, 4).width, 0);
}

bool drainUntil(const bool& flag) {
    for (int i = 0; i < 5000 && !flag; ++i) {
        main_thread::drain();
        if (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return flag;
}

TEST(RenderTexture, SavesAPngInTheWritableDirectory) {
    const support::ScratchDir scratch{"cards"};
    const std::string dir = scratch.path;
    Files::setWritablePath(dir);
    auto device = RenderDevice::create({.width = 32, .height = 32, .headless = true});
    auto card = halfRedCard();
    bool called = false, ok = false;
    std::string saved;
    saveNodeToPng(*card, 8, 4, "Kartu_1.png", [&](bool result, std::string path) {
        called = true;
        ok = result;
        saved = std::move(path);
    });
    card.reset();  // the picture was taken already
    ASSERT_TRUE(drainUntil(called));
    EXPECT_TRUE(ok);
    EXPECT_EQ(saved, Files::writablePath() + "/Kartu_1.png");
    auto back = loadPngFile(saved);
    ASSERT_TRUE(back);
    expectCard(*back);

    called = false;
    // The missing directories are not created, and the failure still reaches the call-back.
    saveNodeToPng(*halfRedCard(), 8, 4, "no/such/dir/x.png", [&](bool result, std::string) {
        called = true;
        ok = result;
    });
    ASSERT_TRUE(drainUntil(called));
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace eng

// Textures of pack pictures given back as screens go: whatever the budget, every frame of a journey
// through screens looks the same, so no texture a node still draws is ever let go; and what the
// memory count says of them.

#include <functional>

#include "PackFixture.h"
#include "eng/core/MemoryUse.h"
#include "eng/director/Director.h"
#include "eng/director/Scene.h"
#include "eng/harness/Harness.h"
#include "eng/render/RenderDevice.h"
#include "eng/sprite/Sprite.h"

namespace eng {
namespace {

using namespace eng::testing;

// A screen of pictures from the fixture pack, each at its place.
Ref<Scene> screen(std::initializer_list<std::pair<const char*, Vec2>> pictures) {
    auto scene = Scene::create();
    for (auto& [name, at] : pictures) {
        auto s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(at);
        scene->addChild(s);
    }
    return scene;
}

Ref<Scene> screenA() {
    return screen({{"plain.png", {12, 8}}, {"Scene/trim.png", {40, 8}}});
}
// Shares "plain.png" with A.
Ref<Scene> screenB() {
    return screen({{"three.png", {12, 30}}, {"plain.png", {44, 30}}});
}

class EvictionTest : public PackFixture {
protected:
    // Every frame of the journey under this budget of textures kept off stage.
    std::vector<Image> journey(size_t budget, const std::function<void(Harness&)>& steps) {
        auto& cache = SpriteFrameCache::instance();
        cache.removeAll();
        cache.addSpriteFramesAsync(plist, nullptr);
        EXPECT_TRUE(cache.finishAsyncLoad(plist));
        cache.setTextureBudget(budget);
        Harness h(64, 48);
        frames.clear();
        evicted = false;
        h.run(screenA());
        record(h, 2);
        steps(h);
        cache.setTextureBudget(SpriteFrameCache::kDefaultTextureBudget);
        return frames;
    }
    // n frames, each one's picture kept; the workers' unpacking finished between them, as a slow
    // machine might or might not.
    void record(Harness& h, int n) {
        for (int i = 0; i < n; ++i) {
            h.stepFrames(1);
            frames.push_back(h.shot());
            // What was just drawn (or the fade keeps for its first half) keeps its texture: it is
            // not made again every frame. A screen coming in gets its textures over the fade.
            Director& d = Director::instance();
            for (Scene* scene : {d.isInTransition() ? nullptr : h.runningScene(), d.getOutgoingScene()})
                for (const auto& child : scene ? scene->getChildren() : std::vector<Ref<Node>>{})
                    if (auto* s = dynamic_cast<Sprite*>(child.get())) {
                        EXPECT_TRUE(s->getSpriteFrame()->piece()->hasTexture(h.device().renderer()))
                            << s->frameName() << " on stage lost its texture";
                    }
            SpriteFrameCache::instance().waitForAsyncLoads();
            for (const char* name : {"plain.png", "Scene/trim.png", "three.png"})
                evicted |= !SpriteFrameCache::instance().getSpriteFrameByName(name)->piece()->holdsTexture();
        }
    }
    void expectSameFrames(const std::function<void(Harness&)>& steps) {
        const auto kept = journey(size_t{1} << 30, steps);
        const auto given = journey(0, steps);
        EXPECT_TRUE(evicted) << "the journey let no texture go: it proves nothing";
        ASSERT_EQ(kept.size(), given.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(kept[i].pixels, given[i].pixels);
        }
    }
    std::vector<Image> frames;
    bool evicted = false;
};

TEST_F(EvictionTest, AScreenLeftAndEnteredAgainDrawsAsBefore) {
    expectSameFrames([&](Harness& h) {
        for (float fade : {0.f, 0.1f}) {
            Director::instance().replaceScene(screenB(), fade);
            record(h, 12);
            Director::instance().replaceScene(screenA(), fade);
            record(h, 12);
        }
    });
}

TEST_F(EvictionTest, APictureTwoScreensShareStaysWhileEitherShowsIt) {
    expectSameFrames([&](Harness& h) {
        // Through a fade both screens hold "plain.png"; then only B does, then A again.
        Director::instance().replaceScene(screenB(), 0.2f);
        record(h, 20);
        Director::instance().replaceScene(screenA(), 0);
        record(h, 4);
    });
}

TEST_F(EvictionTest, APictureShownAgainInTheFrameItsTextureWentIsDrawn) {
    expectSameFrames([&](Harness& h) {
        Scene* scene = h.runningScene();
        // Off stage: the next frame's pass lets its texture go; later in that very frame a timer
        // puts it back on stage, and the frame draws it.
        scene->removeAllChildren();
        scene->scheduleOnce(
            [scene](float) {
                auto s = Sprite::createWithSpriteFrameName("Scene/trim.png");
                s->setPosition({30, 24});
                scene->addChild(s);
            },
            "back", 0);
        record(h, 3);
        // A sprite that changes its picture and back between two frames.
        auto* s = static_cast<Sprite*>(scene->getChildren().front().get());
        s->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName("three.png"));
        record(h, 1);
        s->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName("Scene/trim.png"));
        record(h, 2);
    });
}

// The memory count the walk's benchmark reads: what a texture and a picture's pixels take, while
// they are held, and nothing once they are let go.
TEST_F(EvictionTest, TexturesAndPicturesAreCountedWhileHeld) {
    using memory::Kind;
    auto& cache = SpriteFrameCache::instance();
    const auto noPack = memory::bytes(Kind::Pieces);
    cache.addSpriteFramesAsync(plist, nullptr);
    ASSERT_TRUE(cache.finishAsyncLoad(plist));
    auto device = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    const auto textures = memory::bytes(Kind::Textures), pieces = memory::bytes(Kind::Pieces);
    auto piece = cache.getSpriteFrameByName("plain.png")->piece();
    const auto packed = std::int64_t(piece->packedBytes());
    EXPECT_GT(packed, 0);

    piece->unpackAhead();
    EXPECT_EQ(memory::bytes(Kind::Pieces), pieces + 20 * 10 * 4) << "unpacked beside the packed";
    ASSERT_TRUE(piece->texture(device->renderer()));
    EXPECT_EQ(memory::bytes(Kind::Textures), textures + 20 * 10 * 4);
    EXPECT_EQ(memory::bytes(Kind::Pieces), pieces) << "the unpacked pixels went into the texture";
    piece->dropTexture();
    EXPECT_EQ(memory::bytes(Kind::Textures), textures);

    piece.reset();
    cache.removeAll();
    EXPECT_EQ(memory::bytes(Kind::Pieces), noPack) << "the pack's pictures gone";
}

}  // namespace
}  // namespace eng

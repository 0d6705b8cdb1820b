// The generated packs and skeletons as the engine reads them: every pack loads, the pictures whose
// size the scenes depend on have it, and the skeletons load with the animations the scenes play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Files.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/sprite/SpriteFrameCache.h"

namespace {

class EngineLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { eng::Files::setAssetRoots({KELVARA_ASSET_DIR}); }
};

TEST_F(EngineLoad, EveryPackLoadsAndFixedSizesHold) {
    auto& cache = eng::SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/SceneSplash.plist"));
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(cache.addSpriteFramesWithFile("tpack/Kelvara-" + std::to_string(i) + ".plist")) << i;
    struct Fixed {
        const char* name;
        float w, h;
    };
    // Backdrops cover the widest screen; the card width sets the chooser's spacing; the card
    // background sets the saved picture's size; the map parts tile 768 apart; the web pages'
    // header, centred 70 below the top, reaches the top edge.
    const Fixed fixed[] = {{"BackgroundAtas.png", 1366, 768},
                           {"BackgroundTengah.png", 1366, 768},
                           {"BackgroundBawah.png", 1366, 768},
                           {"SceneSplash/Splash.jpg", 1366, 768},
                           {"ScenePilihKartuLebaran/PanelPilihArab.png", 240, 380},
                           {"SceneEditKartuLebaran/Latar1.png", 520, 480},
                           {"SceneEditKartuLebaran/Latar15.png", 520, 480},
                           {"SceneMore/IDHeader.png", 1366, 140},
                           {"SceneMore/ENHeader.png", 1366, 140}};
    for (const Fixed& f : fixed) {
        auto frame = cache.getSpriteFrameByName(f.name);
        ASSERT_TRUE(frame) << f.name;
        EXPECT_EQ(frame->originalSize().width, f.w) << f.name;
        EXPECT_EQ(frame->originalSize().height, f.h) << f.name;
    }
    // A trimmed picture keeps its visible middle: the centre of the star is opaque in the atlas.
    auto star = cache.getSpriteFrameByName("Bintang.png");
    ASSERT_TRUE(star);
    const eng::Rect& r = star->rect();
    auto c = star->image()->at(static_cast<int>(r.origin.x + r.size.width / 2),
                               static_cast<int>(r.origin.y + r.size.height / 2));
    EXPECT_GT(c.a, 200);
}

TEST_F(EngineLoad, SkeletonsLoadWithTheirAnimations) {
    struct Use {
        const char* base;
        std::vector<const char*> animations;
        float minHeight;
        float feetY = 0;      // where the feet are, relative to the node's position
        float maxTop = 1e9f;  // highest point allowed above the node's position
    };
    const Use uses[] = {
        {"spine/CowokMenu", {"Idle", "Klik", "Auto"}, 300},
        {"spine/CewekMenu", {"Idle", "Klik", "Auto"}, 300},
        {"spine/bye", {"Bye"}, 300},
        {"spine/Ayah", {"Idle"}, 380},
        {"spine/Ibu", {"Idle"}, 360},
        {"spine/Cowok", {"Idle"}, 240},
        {"spine/Cewek", {"Idle"}, 240},
        // The menu places the promotion character just under the ad strip's store panel: it hangs
        // down from its position.
        {"internal/data/ScenePromo/ButtonPromo", {"Idle_ID", "Idle_EN", "Klik"}, 180, -225, 50},
    };
    for (const Use& u : uses) {
        std::string base = u.base;
        auto s = eng::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
        ASSERT_TRUE(s && s->isLoaded()) << base;
        for (const char* a : u.animations) EXPECT_NE(s->findAnimation(a), nullptr) << base << " " << a;
        // The child stands on its feet where the scene expects and is as tall as a scene
        // expects, so hit tests on it work.
        s->setAnimation(0, u.animations[0], true);
        s->update(0);
        eng::Rect box = s->getLocalBounds();
        EXPECT_GE(box.size.height, u.minHeight) << base;
        EXPECT_NEAR(box.origin.y, u.feetY, 20) << base;
        EXPECT_LE(box.origin.y + box.size.height, u.maxTop) << base;
    }
}

}  // namespace

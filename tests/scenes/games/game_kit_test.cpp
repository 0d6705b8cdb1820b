// The pieces every game screen shares: frame animations from numbered pictures, the hit test that
// skips moving things, dragging with the move back, the ending, and the table of differences.

#include "SceneFixture.h"
#include "app/frame/SceneFrame.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"

namespace {

// A bare screen to put things on.
class KitProbe : public eng::Layer {
public:
    static eng::Ref<eng::Scene> scene() { return frame::makeScene<KitProbe>(); }
    void playClosing() { ++closings; }
    bool frozen = false;
    int nextScene = 0;
    int closings = 0;
};

class GameKit : public SceneFixture {
protected:
    void SetUp() override { launch(&KitProbe::scene); }
    KitProbe* probe() const { return layer<KitProbe>(); }
    eng::Sprite* put(eng::Vec2 at) {
        auto s = OrvikRes::createSprite("Tangan.png");
        s->setPosition(at);
        return probe()->add(s);
    }
};

TEST_F(GameKit, NumberedAnimationListsItsPicturesInOrderWithRepeats) {
    auto a = games::numberedAnimation("SceneBermain01/AniKarakterAdikCowokTidurSetengah", {2, 3, 4, 1, 1, 1},
                                      0.5f);
    const auto& frames = a->getAnimation()->getFrames();
    std::vector<std::string> names;
    for (const auto& f : frames) names.push_back(f->name());
    const std::string s = "SceneBermain01/AniKarakterAdikCowokTidurSetengah";
    EXPECT_EQ(names, (std::vector<std::string>{s + "2.png", s + "3.png", s + "4.png", s + "1.png",
                                               s + "1.png", s + "1.png"}));
    EXPECT_FLOAT_EQ(a->getDuration(), 3.0f);
    EXPECT_EQ(a->getAnimation()->getLoops(), 1);

    // A picture that is not packed is left out rather than shown as an empty frame.
    auto gap = games::numberedAnimation("SceneBermain01/AniKarakterAdikCowokTidur", {1, 9, 2}, 0.3f);
    EXPECT_EQ(gap->getAnimation()->getFrames().size(), 2u);
}

TEST_F(GameKit, HitTestSkipsThingsThatAreMoving) {
    eng::Sprite* a = put({300, 300});
    eng::Sprite* b = put({300, 300});
    eng::Node* both[] = {nullptr, a, b};
    EXPECT_EQ(games::firstIdleHit(both, {300, 300}), 1);
    a->runAction(eng::act::moveBy(1.0f, {0, 0}));
    EXPECT_EQ(games::firstIdleHit(both, {300, 300}), 2);
    b->runAction(eng::act::delay(1.0f));
    EXPECT_EQ(games::firstIdleHit(both, {300, 300}), -1);
    h().advance(1.1);
    EXPECT_EQ(games::firstIdleHit(both, {300, 300}), 1);
    EXPECT_EQ(games::firstIdleHit(both, {900, 700}), -1);
}

TEST_F(GameKit, ADroppedThingGoesBackToWhereItWasPickedUp) {
    eng::Sprite* item = put({200, 150});
    games::Drag drag;
    drag.pickUp(item, 4, 3);
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(item->getLocalZOrder(), 3);
    drag.follow({600, 500});
    EXPECT_EQ(item->getPosition(), (eng::Vec2{600, 500}));

    bool arrived = false;
    drag.sendBack(0.5f, [&] {
        arrived = true;
        item->setLocalZOrder(0);
    });
    EXPECT_FALSE(drag.dragging);
    EXPECT_EQ(effects().back(), "sfx/bendabalik.ogg");
    h().advance(0.25);
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(games::hitIdle(item, item->getPosition())) << "cannot be picked up on the way";
    h().advance(0.3);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(item->getPosition(), (eng::Vec2{200, 150}));
    EXPECT_EQ(item->getLocalZOrder(), 0);
}

TEST_F(GameKit, SquashBackEndsAtTheReturnPointAtFullSize) {
    eng::Sprite* item = put({200, 150});
    games::Drag drag;
    drag.pickUp(item, 0, 3);
    drag.follow({500, 400});
    drag.sendBack(games::squashBack(drag.returnPoint), nullptr);
    h().advance(0.3);
    EXPECT_EQ(item->getPosition(), (eng::Vec2{200, 150}));
    EXPECT_NE(item->getScaleX(), item->getScaleY()) << "squashed on arrival";
    h().advance(0.4);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1);
}

TEST_F(GameKit, EndingClosesAfterItsDelayUnlessTheLayerIsStopped) {
    games::endGame(*probe(), 2, 1.5f);
    EXPECT_TRUE(probe()->frozen);
    EXPECT_EQ(probe()->nextScene, 1);
    EXPECT_EQ(GlobalVar::resultsType, 2);
    h().advance(1.4);
    EXPECT_EQ(probe()->closings, 0);
    h().advance(0.2);
    EXPECT_EQ(probe()->closings, 1);

    games::endGame(*probe(), 1, 1.5f);
    probe()->stopAllActions();  // leaving by the back button
    h().advance(2);
    EXPECT_EQ(probe()->closings, 1);
}

TEST(GameTraits, TheGamesThatDifferInTheSharedPieces) {
    struct Row {
        const char* screen;
        int game;
        games::Music music;
        const char* firstQuest;
        bool backWaits;
    };
    const Row rows[] = {
        {"SceneBermain01", 1, games::Music::GameTheme, "game1tag1", false},
        {"SceneBermain02A", 2, games::Music::GameTheme, "game2atag", true},
        {"SceneBermain02B", 2, games::Music::GameTheme, "game2btag", false},
        {"SceneBermain09", 9, games::Music::PrayerTune, "game9tag", false},
        {"SceneBermain12", 12, games::Music::GameTheme, "game12tag1", true},
        {"SceneBermain14", 14, games::Music::None, "game14tag1", false},
        {"SceneBermain15", 15, games::Music::PrayerTune, nullptr, true},
        {"SceneBermain16", 16, games::Music::TakbirTune, "game16tag", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        const games::GameTraits* t = games::traits(r.screen);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->game, r.game);
        EXPECT_EQ(t->music, r.music);
        EXPECT_STREQ(t->firstQuest ? t->firstQuest : "", r.firstQuest ? r.firstQuest : "");
        EXPECT_EQ(t->backWaitsWhileFrozen, r.backWaits);
        // Every game has its row in the frame's table too (fade, banner, native ad).
        EXPECT_NE(sceneReference(r.screen), nullptr);
    }
    EXPECT_EQ(games::traits("SceneMap"), nullptr);
    EXPECT_EQ(games::traits("SceneBermain17"), nullptr);
    EXPECT_EQ(games::traits("SceneBermain08")->backEntry, games::BackEntry::FromAbove);
    EXPECT_FALSE(games::screenHasNativeAd(*games::traits("SceneBermain08")));
    EXPECT_TRUE(games::screenHasNativeAd(*games::traits("SceneBermain05")));
}

}  // namespace

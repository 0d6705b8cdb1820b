// The pieces every game screen shares: frame animations from numbered pictures, the hit test that
// skips moving things, dragging with the move back, the ending, and the screens' rows.

#include "SceneFixture.h"
#include "app/frame/SceneFrame.h"
#include "eng/sprite/Sprite.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/SceneBermain01.h"
#include "scenes/games/SceneBermain02A.h"
#include "scenes/games/SceneBermain02B.h"
#include "scenes/games/SceneBermain08.h"
#include "scenes/games/SceneBermain09.h"
#include "scenes/games/SceneBermain12.h"
#include "scenes/games/SceneBermain14.h"
#include "scenes/games/SceneBermain15.h"
#include "scenes/games/SceneBermain16.h"
#include "scenes/parents/SceneMore.h"
#include "scenes/parents/ScenePromo.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/SceneResult.h"
#include "scenes/shell/SceneSplash.h"

namespace {

// A bare screen to put things on.
class KitProbe : public eng::Layer {
public:
    // The values stand in the order name, banner, nativeAd, fade, the same four that the rows test
    // at the end compares for the real screens.
    static constexpr SceneTraits kRow{"KitProbe", BannerAtInit::None, false, 0.5f};
    static eng::Ref<eng::Scene> scene() { return frame::makeScene<KitProbe>(); }
    // Counts instead of leaving the screen, so a test can tell an ending that closed once from one
    // that never closed or closed twice.
    void playClosing() { ++closings; }
    // Both are set by games::endGame: the ending test expects frozen to turn true and nextScene to
    // become 1.
    bool frozen = false;
    int nextScene = 0;
    int closings = 0;
};

// Each test gets a newly launched probe screen, so sprites and running actions do not carry over
// from one test to the next.
class GameKit : public SceneFixture {
protected:
    void SetUp() override { launch(&KitProbe::scene); }
    KitProbe* probe() const { return layer<KitProbe>(); }
    // Adds one and the same picture at the given point and hands back a plain pointer for the test
    // to use; the sprite itself sits on the probe layer.
    eng::Sprite* put(eng::Vec2 at) {
        auto s = OrvikRes::createSprite("Tangan.png");
        s->setPosition(at);
        return probe()->add(s);
    }
};

TEST_F(GameKit, NumberedAnimationListsItsPicturesInOrderWithRepeats) {
    // Each number is joined to the base name and ".png", so {2, 3, 4, 1, 1, 1} gives six frames,
    // the last three showing the same picture.
    auto a = games::numberedAnimation("SceneBermain01/AniKarakterAdikCowokTidurSetengah", {2, 3, 4, 1, 1, 1},
                                      0.5f);
    const auto& frames = a->getAnimation()->getFrames();
    std::vector<std::string> names;
    for (const auto& f : frames) names.push_back(f->name());
    const std::string s = "SceneBermain01/AniKarakterAdikCowokTidurSetengah";
    EXPECT_EQ(names, (std::vector<std::string>{s + "2.png", s + "3.png", s + "4.png", s + "1.png",
                                               s + "1.png", s + "1.png"}));
    // Repeats cost time like other frames: 6 frames of 0.5 s make 3 s, with picture 1 held for the
    // last 1.5 s.
    EXPECT_FLOAT_EQ(a->getDuration(), 3.0f);
    EXPECT_EQ(a->getAnimation()->getLoops(), 1);

    // A picture that is not packed is left out rather than shown as an empty frame.
    auto gap = games::numberedAnimation("SceneBermain01/AniKarakterAdikCowokTidur", {1, 9, 2}, 0.3f);
    // Of 1, 9 and 2 only picture 9 is not packed, so two frames remain.
    EXPECT_EQ(gap->getAnimation()->getFrames().size(), 2u);
}

TEST_F(GameKit, HitTestSkipsThingsThatAreMoving) {
    eng::Sprite* a = put({300, 300});
    EXPECT_TRUE(games::hitIdle(a, {300, 300}));
    EXPECT_FALSE(games::hitIdle(a, {900, 700}));
    // A null sprite counts as a miss.
    EXPECT_FALSE(games::hitIdle(nullptr, {300, 300}));
    // A move by nothing leaves the sprite under the point, so the miss below can only come from
    // the running action, not from a changed position.
    a->runAction(eng::act::moveBy(1.0f, {0, 0}));
    EXPECT_FALSE(games::hitIdle(a, {300, 300}));
    // The action lasts 1 s; at 1.1 s it has ended and the sprite can be hit again.
    h().advance(1.1);
    EXPECT_TRUE(games::hitIdle(a, {300, 300}));
}

TEST_F(GameKit, ADroppedThingGoesBackToWhereItWasPickedUp) {
    eng::Sprite* item = put({200, 150});
    games::Drag drag;
    // The last argument is the z order the item gets while it is held.
    drag.pickUp(item, 4, 3);
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(item->getLocalZOrder(), 3);
    drag.follow({600, 500});
    EXPECT_EQ(item->getPosition(), (eng::Vec2{600, 500}));

    // The callback runs on arrival, not when the item is let go, so the z order is put back only
    // once the item is home.
    bool arrived = false;
    drag.sendBack(0.5f, [&] {
        arrived = true;
        item->setLocalZOrder(0);
    });
    // The drag ends at once, although the item still has 0.5 s to travel.
    EXPECT_FALSE(drag.dragging);
    EXPECT_EQ(effects().back(), "sfx/bendabalik.ogg");
    h().advance(0.25);
    EXPECT_FALSE(arrived);
    // The point tested is the item's own position, so it is the running move that makes hitIdle
    // refuse.
    EXPECT_FALSE(games::hitIdle(item, item->getPosition())) << "cannot be picked up on the way";
    // 0.25 s and 0.3 s make 0.55 s, just past the 0.5 s trip.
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
    // This form takes a ready-made action instead of a duration. The action is built from
    // returnPoint, which pickUp recorded as (200, 150) and which follow leaves alone; the callback
    // may be null.
    drag.sendBack(games::squashBack(drag.returnPoint), nullptr);
    h().advance(0.3);
    // The trip and the squash overlap in time: at 0.3 s the item is already home but its two
    // scales still differ, and by 0.7 s both are back to 1.
    EXPECT_EQ(item->getPosition(), (eng::Vec2{200, 150}));
    EXPECT_NE(item->getScaleX(), item->getScaleY()) << "squashed on arrival";
    h().advance(0.4);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1);
}

TEST_F(GameKit, EndingClosesAfterItsDelayUnlessTheLayerIsStopped) {
    // The second argument goes to resultsType; nextScene becomes 1 even for type 2, so it does not
    // carry the result.
    games::endGame(*probe(), 2, 1.5f);
    EXPECT_TRUE(probe()->frozen);
    EXPECT_EQ(probe()->nextScene, 1);
    EXPECT_EQ(GlobalVar::resultsType, 2);
    // The checks stand on both sides of the 1.5 s delay: no closing at 1.4 s, one at 1.6 s.
    h().advance(1.4);
    EXPECT_EQ(probe()->closings, 0);
    h().advance(0.2);
    EXPECT_EQ(probe()->closings, 1);

    games::endGame(*probe(), 1, 1.5f);
    // The delay runs as an action on the layer, so stopping the layer's actions drops the closing;
    // after 2 s the count is still the 1 from the first ending.
    probe()->stopAllActions();  // leaving by the back button
    h().advance(2);
    EXPECT_EQ(probe()->closings, 1);
}

// The rows of the screens that differ from the rest in the frame's or the kit's pieces.
TEST(ScreenRows, TheScreensThatDifferFromTheRest) {
    // The game screens' rows bind to SceneTraits here and to GameRow in the second table, so
    // screens such as SceneBermain14 are checked in both.
    struct Frame {
        const SceneTraits& row;
        const char* name;
        BannerAtInit banner;
        bool nativeAd;
        float fade;
    };
    const Frame frames[] = {
        {SceneSplash::kRow, "SceneSplash", BannerAtInit::Hide, false, 0},
        {SceneMenu::kRow, "SceneMenu", BannerAtInit::InterstitialThenHide, false, 0.15f},
        {SceneMap::kRow, "SceneMap", BannerAtInit::Hide, false, 0.5f},
        {SceneBermain08::kRow, "SceneBermain08", BannerAtInit::Hide, false, 0.5f},
        {SceneBermain14::kRow, "SceneBermain14", BannerAtInit::None, true, 0.15f},
        {SceneBermain02B::kRow, "SceneBermain02B", BannerAtInit::None, true, 0.5f},
        {SceneResult::kRow, "SceneResult", BannerAtInit::None, true, 0.5f},
        {SceneMore::kRow, "SceneMore", BannerAtInit::Hide, false, 0.25f},
        {ScenePromo::kRow, "ScenePromo", BannerAtInit::None, false, 0.25f},
        {SceneBye::kRow, "SceneBye", BannerAtInit::Hide, false, 0},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Compares the characters, since the two names need not share one address.
        EXPECT_STREQ(f.row.name, f.name);
        EXPECT_EQ(f.row.banner, f.banner);
        EXPECT_EQ(f.row.nativeAd, f.nativeAd);
        EXPECT_FLOAT_EQ(f.row.fade, f.fade);
    }
    struct Game {
        const games::GameRow& row;
        int game;
        games::Music music;
        const char* firstQuest;
        // True where the back key is ignored as long as the screen is frozen.
        bool backWaits;
        games::BackEntry entry;
    };
    using games::BackEntry, games::Music;
    // Game 2 has two screens with the same game number but different prompts, and only the first
    // makes the back key wait.
    const Game rows[] = {
        {SceneBermain01::kRow, 1, Music::GameTheme, "game1tag1", false, BackEntry::FromCorner},
        {SceneBermain02A::kRow, 2, Music::GameTheme, "game2atag", true, BackEntry::FromCorner},
        {SceneBermain02B::kRow, 2, Music::GameTheme, "game2btag", false, BackEntry::FromCorner},
        {SceneBermain08::kRow, 8, Music::GameTheme, "game8tag1", false, BackEntry::FromAbove},
        {SceneBermain09::kRow, 9, Music::PrayerTune, "game9tag", false, BackEntry::FromAbove},
        {SceneBermain12::kRow, 12, Music::GameTheme, "game12tag1", true, BackEntry::FromCorner},
        {SceneBermain14::kRow, 14, Music::None, "game14tag1", false, BackEntry::FromCorner},
        {SceneBermain15::kRow, 15, Music::PrayerTune, nullptr, true, BackEntry::FromCorner},
        {SceneBermain16::kRow, 16, Music::TakbirTune, "game16tag", true, BackEntry::FromCorner},
    };
    for (const Game& r : rows) {
        SCOPED_TRACE(r.row.name);
        EXPECT_EQ(r.row.game, r.game);
        EXPECT_EQ(r.row.music, r.music);
        // Game 15 has no first prompt, so null is turned into an empty string on both sides; a
        // null and an empty prompt therefore count as equal here.
        EXPECT_STREQ(r.row.firstQuest ? r.row.firstQuest : "", r.firstQuest ? r.firstQuest : "");
        EXPECT_EQ(r.row.backWaitsWhileFrozen, r.backWaits);
        EXPECT_EQ(r.row.backEntry, r.entry);
    }
}

}  // namespace

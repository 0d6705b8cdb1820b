// The card chooser through the harness: the row's drag, its spring back at both ends, the edge
// markers, telling a tap from a scroll, and choosing a card for the editor.

#include <algorithm>
#include <string>
#include <utility>

#include "CornerFixture.h"
#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "eng/render/RenderDevice.h"
#include "eng/ui/Label.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"

namespace {

using Chooser = ScenePilihKartuLebaran;

class ChooserTest : public CornerTest {
protected:
    Chooser* chooser = nullptr;
    void SetUp() override {
        CornerTest::SetUp();
        chooser = start<Chooser>();
        ASSERT_NE(chooser, nullptr);
        h->clearTrace();
    }
    float firstX() const { return chooser->cards.front().panel->getPositionX(); }
    float lastX() const { return chooser->cards.back().panel->getPositionX(); }
    float width() const { return GlobalVar::winSize.width; }
};

TEST_F(ChooserTest, StartsAtTheLeftEndWithOnlyTheRightMarker) {
    ASSERT_EQ(chooser->cards.size(), 15u);
    EXPECT_FLOAT_EQ(firstX(), 161);
    const float step = chooser->cards[0].panel->getContentSize().width + 30;
    EXPECT_FLOAT_EQ(chooser->cards[14].panel->getPositionX(), 161 + 14 * step);
    EXPECT_FALSE(chooser->leftMarker->isVisible());
    EXPECT_TRUE(chooser->rightMarker->isVisible());
    EXPECT_EQ(chooser->cards[14].phraseLabel->getString(), "Eid Milad Sa'eed");
    EXPECT_EQ(chooser->cards[6].phraseLabel->getString(), "Subhan Allah ");
    shot("chooser-id");
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

// The background under the band and the band under the cards are left out where opaque pictures
// cover them: no pixel may change for it, while the row comes in, rests, is dragged by uneven
// amounts and springs back, on window shapes whose design units are not whole pixels.
TEST_F(ChooserTest, LeavingOutCoveredPicturesChangesNoPixel) {
    // Returns how much of the frame's fill was saved.
    auto same = [&](const char* when) -> double {
        SCOPED_TRACE(when);
        const eng::Image left = h->shot();
        const double leftFill = h->device().pixelsFilled();
        chooser->leaveOutCovered = false;
        const eng::Image whole = h->shot();
        const double saved = h->device().pixelsFilled() - leftFill;
        chooser->leaveOutCovered = true;
        if (left.width != whole.width || left.height != whole.height) {
            ADD_FAILURE() << "frames of different sizes";
            return 0;
        }
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < left.height; ++y)
            for (int x = 0; x < left.width; ++x)
                if (!(left.at(x, y) == whole.at(x, y)) && differing++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
        return saved / (double(left.width) * left.height);
    };
    for (const auto& [w, hgt] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        open(w, hgt);
        h->run(Chooser::scene());
        chooser = support::layerOf<Chooser>(h->runningScene());
        ASSERT_NE(chooser, nullptr);
        h->advance(0.3);
        same("coming in");
        h->advance(1);
        const double saved = same("resting");
        // Where design units are pixels, most of the band and the cards' share of it are saved.
        if (hgt == 768) {
            EXPECT_GT(saved, 0.8);
        }
        h->down(700, 337);
        for (float x = 700; x > 560; x -= 13.7f) h->move(x, 337);
        same("dragged");
        h->up(560, 337);
        h->drag(500, 337, 800, 337, 0.3);
        h->advance(0.1);
        same("springing back");
    }
}

TEST_F(ChooserTest, DraggedPastEitherEndTheRowSpringsBack) {
    // To the right, past the start.
    h->drag(500, 337, 800, 337, 0.3);
    EXPECT_FLOAT_EQ(firstX(), 161 + 300);  // the spring has not moved yet
    EXPECT_FALSE(chooser->leftMarker->isVisible());
    h->advance(0.3);
    EXPECT_NEAR(firstX(), 161, 0.01);

    // To the left, far past the end, in three strokes.
    for (int i = 0; i < 3; ++i) {
        h->drag(1150, 337, 200, 337, 0.3);
        h->advance(0.3);
    }
    EXPECT_NEAR(lastX(), width() - 161, 0.01);
    EXPECT_TRUE(chooser->leftMarker->isVisible());
    EXPECT_FALSE(chooser->rightMarker->isVisible());
    EXPECT_EQ(CustomVar::CURRENT_KARTU, 0);
    EXPECT_TRUE(scenesAsked().empty());
}

TEST_F(ChooserTest, WhileTheRowSpringsBackANewTouchIsRefused) {
    h->drag(500, 337, 800, 337, 0.3);
    h->down(600, 337);  // the spring is under way
    h->move(400, 337);
    h->up(400, 337);
    EXPECT_EQ(chooser->listPanel->getTag(), Chooser::kIdle);
    h->advance(0.3);
    EXPECT_NEAR(firstX(), 161, 0.01);
}

TEST_F(ChooserTest, LeavingThePanelEndsTheDragAtOnce) {
    h->down(700, 337);
    h->move(750, 337);
    h->move(760, 620);  // above the panel
    EXPECT_EQ(chooser->listPanel->getTag(), Chooser::kIdle);
    h->move(900, 400);  // back inside: this touch scrolls no more
    h->up(900, 400);
    h->advance(0.3);
    EXPECT_NEAR(firstX(), 161, 0.01);
}

TEST_F(ChooserTest, OnlyATouchThatTravelsUnderTenUnitsChooses) {
    struct Case {
        float travel;
        bool chooses;
    };
    for (Case c : {Case{0, true}, Case{9, true}, Case{-9.5f, true}, Case{10, false}, Case{-10, false},
                   Case{40, false}}) {
        SCOPED_TRACE(c.travel);
        open(1366, 768);
        chooser = start<Chooser>();
        h->clearTrace();
        const float x = 431;  // card 1
        h->down(x, 337);
        h->stepFrames(1);
        h->move(x + c.travel, 337);
        h->stepFrames(1);
        h->up(x + c.travel, 337);
        h->advance(0.4);
        if (c.chooses) {
            EXPECT_EQ(CustomVar::CURRENT_KARTU, 1);
            EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneEditKartuLebaran@0.15"});
        } else {
            EXPECT_TRUE(scenesAsked().empty());
        }
        CustomVar::CURRENT_KARTU = 0;
    }
}

TEST_F(ChooserTest, ChoosingTheLastCardOpensTheEditorWithItsLettering) {
    for (int i = 0; i < 3; ++i) {
        h->drag(1150, 337, 200, 337, 0.3);
        h->advance(0.3);
    }
    const eng::Rect box = chooser->cards[14].panel->getBoundingBox();
    h->tap(box.midX() - 60, 337);
    EXPECT_TRUE(chooser->frozen);
    EXPECT_EQ(CustomVar::CURRENT_KARTU, 14);
    EXPECT_EQ(touchSounds(), 1);
    EXPECT_TRUE(scenesAsked().empty());  // the press shows first
    h->advance(0.25);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneEditKartuLebaran@0.15"});
    h->advance(0.5);
    auto* editor = layer<SceneEditKartuLebaran>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lettering->frameName(), "SceneEditKartuLebaran/Arab15.png");

    // A second tap meanwhile chose nothing else.
    h->tap(box.midX(), 337);
    EXPECT_EQ(CustomVar::CURRENT_KARTU, 14);
}

TEST_F(ChooserTest, BackLeavesForTheMenuButNotDuringTheOpening) {
    open(1366, 768);
    h->run(Chooser::scene());
    h->clearTrace();
    h->stepFrames(1);
    h->key(eng::KEY_BACK);
    h->tap(60, 710);
    EXPECT_TRUE(scenesAsked().empty());
    EXPECT_EQ(touchSounds(), 0);
    h->advance(1);
    h->key(eng::KEY_BACK);
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.15"});
    EXPECT_EQ(touchSounds(), 1);
}

// Every card a child can see stands on the big panel, at every screen shape, with the row at rest
// at its left end and at its right end.
TEST_F(ChooserTest, TheVisibleCardsStandOnThePanelAtEveryScreenShape) {
    struct Shape {
        int width, height;
    };
    for (const Shape s :
         {Shape{1024, 768}, Shape{1280, 800}, Shape{1366, 768}, Shape{1920, 1080}, Shape{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        open(s.width, s.height);
        chooser = start<Chooser>();
        const auto expectOnThePanel = [&](const char* end) {
            const eng::Rect panel = chooser->listPanel->getBoundingBox();
            for (const auto& card : chooser->cards) {
                const eng::Rect box = card.panel->getBoundingBox();
                if (box.maxX() <= 0 || box.minX() >= width()) continue;  // off screen
                // Only the part on screen is seen.
                EXPECT_GE(std::max(box.minX(), 0.f), panel.minX())
                    << end << ": " << card.phraseLabel->getString();
                EXPECT_LE(std::min(box.maxX(), width()), panel.maxX())
                    << end << ": " << card.phraseLabel->getString();
                EXPECT_GE(box.minY(), panel.minY()) << end;
                EXPECT_LE(box.maxY(), panel.maxY()) << end;
            }
        };
        expectOnThePanel("left end");
        for (int i = 0; i < 6; ++i) {
            h->drag(width() - 100, 337, 100, 337, 0.3);
            h->advance(0.3);
        }
        ASSERT_NEAR(lastX(), width() - 161, 0.01);
        expectOnThePanel("right end");
    }
}

TEST_F(ChooserTest, EnglishChangesOnlyTheTitle) {
    GlobalVar::language = Language::English;
    open(1366, 768);
    chooser = start<Chooser>();
    EXPECT_EQ(chooser->title->frameName(), "ScenePilihKartuLebaran/EN_TitlePilihUcapan.png");
    EXPECT_EQ(chooser->cards[0].meaningLabel->getString(), "Selamat Hari Raya Idul Fitri dan Idul Adha");
    shot("chooser-en");
    EXPECT_TRUE(missingAssets().empty());
}

}  // namespace

namespace {

// Both card screens put the native text ad up in their opening and send it away when they leave.
class CardAdTest : public CornerTest {
protected:
    void SetUp() override {
        CornerTest::SetUp();
        NativeAds::setOfflineData("Title", "Text", "com.example.app", "");
        NativeAdPlacement::place = [](eng::Node* layer, eng::Vec2 at, const char* font, float size,
                                      eng::Color3B text, eng::Color3B ribbon, int z) {
            NativeAds::createTextAds(layer, at.x, at.y, font, size, text, ribbon, z);
        };
    }
    void TearDown() override {
        NativeAds::resetForTests();
        CornerTest::TearDown();
    }
};

TEST_F(CardAdTest, TheNativeAdComesWithTheOpeningAndLeavesWithTheScreen) {
    for (auto make : {&ScenePilihKartuLebaran::scene, &SceneEditKartuLebaran::scene}) {
        NativeAds::_offlineMode = true;
        NativeAds::_adsReady = true;  // the offline ad is settled: it shows at once
        open(1366, 768);
        h->run(make());
        eng::Node* screen = h->runningScene()->getChildByTag(1);
        auto ribbon = NativeAds::ribbonPointer.lock();
        ASSERT_NE(ribbon, nullptr);
        ASSERT_NE(ribbon->getParent(), nullptr);
        EXPECT_EQ(ribbon->getParent()->getParent(), screen);
        h->advance(1);
        h->key(eng::KEY_BACK);
        // (The chooser that the editor returns to puts up a ribbon of its own at once.)
        EXPECT_NE(NativeAds::ribbonPointer.lock(), ribbon);
        EXPECT_TRUE(ribbon->isRunningAnyAction());  // on its way out
    }
}

}  // namespace

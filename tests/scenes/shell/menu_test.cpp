// The main menu through the harness: the star counter, the language switch, the exit advert's
// alternation with the exit confirmation, and the title's and the children's reactions.

#include "ShellFixture.h"
#include "ads/InternalAds.h"
#include "app/words/Words.h"
#include "eng/input/EventListener.h"
#include "eng/render/Png.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/Label.h"
#include "scenes/shell/SceneMenu.h"
#include "support/ThirdLanguage.h"

namespace {

class MenuScreen : public ShellTest {
protected:
    void openMenu() {
        h->run(SceneMenu::scene());
        h->advance(0.6);
        h->clearTrace();
    }
    SceneMenu* menu() const { return layer<SceneMenu>(); }
    static constexpr eng::Vec2 kLanguage{1024 - 78, 72}, kTitle{512, 514};
};

TEST_F(MenuScreen, StarCounterHasAtLeastTwoDigits) {
    for (auto [stars, text] : {std::pair{0, "00"}, {7, "07"}, {12, "12"}, {104, "104"}}) {
        eng::Records::instance().setIntegerForKey("userXp", stars);
        openMenu();
        EXPECT_EQ(static_cast<eng::Label*>(node("stars"))->getString(), text);
    }
}

// The other language is stored at once; it comes into force only through the title screen.
TEST_F(MenuScreen, LanguageButtonStoresTheOtherLanguageAndReopensTheTitle) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        eng::Records::instance().setIntegerForKey("LANGUAGE", language);
        GlobalVar::language = static_cast<Language>(language);
        openMenu();
        EXPECT_TRUE(shown(language == 0 ? "SceneMenu/ButtonID.png" : "SceneMenu/ButtonEN.png"));
        h->tap(kLanguage.x, kLanguage.y);
        EXPECT_EQ(eng::Records::instance().getIntegerForKey("LANGUAGE", -1), 1 - language);
        EXPECT_EQ(scenes(), std::vector<std::string>{"SceneLoading@0.15"});
        EXPECT_TRUE(played("sfx/touch.ogg"));
    }
}

// The switch steps through the table's languages; a stored number the table lacks is the first.
TEST_F(MenuScreen, LanguageButtonStepsThroughTheTablesLanguages) {
    struct Case {
        bool third;  // the table has a third language
        int stored, next;
        const char* button;
    };
    const Case cases[] = {
        {false, 7, 1, "SceneMenu/ButtonID.png"}, {false, -1, 1, "SceneMenu/ButtonID.png"},
        {true, 0, 1, "SceneMenu/ButtonID.png"},  {true, 1, 2, "SceneMenu/ButtonEN.png"},
        {true, 2, 0, "SceneMenu/ButtonEN.png"},  // the test's third language has English's button
    };
    struct BuiltIn {
        ~BuiltIn() { Words::useBuiltIn(); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.third ? " of three" : " of two"));
        if (c.third) {
            ASSERT_TRUE(Words::use(support::tsvWithThirdLanguage()));
        }
        eng::Records::instance().setIntegerForKey("LANGUAGE", c.stored);
        GlobalVar::language = Words::of(c.stored);
        openMenu();
        EXPECT_TRUE(shown(c.button));
        h->tap(kLanguage.x, kLanguage.y);
        EXPECT_EQ(eng::Records::instance().getIntegerForKey("LANGUAGE", -1), c.next);
        Words::useBuiltIn();
    }
}

TEST_F(MenuScreen, ButtonsAndBackDoNothingDuringTheOpening) {
    h->run(SceneMenu::scene());
    h->advance(0.3);
    h->key(eng::KEY_BACK);
    h->tap(kLanguage.x, kLanguage.y);
    h->tap(625, 260);
    EXPECT_TRUE(scenes().size() == 1) << "only the menu itself";
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("LANGUAGE", 0), 0);
}

// Each button opens its screen.
TEST_F(MenuScreen, ButtonsOpenTheirScreens) {
    struct Case {
        eng::Vec2 at;
        const char* target;
    };
    const Case cases[] = {{{625, 260}, "SceneMap"},
                          {{400, 260}, "SceneBelajar"},
                          {{78, 59}, "SceneKhususOrangTua"},
                          {{512, 59}, "ScenePilihKartuLebaran"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        openMenu();
        h->tap(c.at.x, c.at.y);
        EXPECT_EQ(scenes(), std::vector<std::string>{std::string(c.target) + "@0.15"});
    }
}

TEST_F(MenuScreen, ThePromotionCharacterLeadsStraightToThePromotion) {
    openMenu();
    auto* promo = dynamic_cast<eng::SkeletonAnimation*>(node("promo"));
    ASSERT_NE(promo, nullptr);
    // A tap on the character itself (its lower part, clear of the ad strip above it).
    const eng::Rect box = promo->getBoundingBox();
    h->tap(box.midX(), box.minY() + 15);
    EXPECT_EQ(scenes(), std::vector<std::string>{"ScenePromo@0.15"});
    EXPECT_TRUE(played("sfx/touch.ogg"));
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->getChildByName("title")->getNumberOfRunningActions(), 0u)
        << "nothing runs on in the old menu";
}

TEST_F(MenuScreen, WithoutAnExitAdvertBackGoesToTheConfirmation) {
    openMenu();
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneExit@0.15"});
    EXPECT_TRUE(played("sfx/touch.ogg"));
}

// With the house exit advert on disk, back presses go: advert, closed, confirmation; and after
// coming back from the confirmation, the advert again.
TEST_F(MenuScreen, WithAnExitAdvertBackAlternatesAdvertAndConfirmation) {
    std::filesystem::create_directories(data / "internal");
    ASSERT_TRUE(eng::savePng(eng::Image::blank(40, 30), (data / "internal" / "unit5_ads.png").string()));
    struct Forget {
        ~Forget() { OrvikInternalAds::resetForTests(); }
    } forget;  // the arrived picture is not the next test's
    OrvikInternalAds::pictureArrived(5);
    OrvikInternalAds::shouldShowExitAds = true;
    openMenu();

    h->key(eng::KEY_BACK);
    EXPECT_EQ(menu()->exitState, SceneMenu::kExitAdMoving);
    EXPECT_NE(h->find("LAYER_EXIT"), nullptr);
    h->key(eng::KEY_BACK);  // ignored while it comes in
    h->advance(0.8);
    EXPECT_EQ(menu()->exitState, SceneMenu::kExitAdShown);
    EXPECT_TRUE(scenes().empty());
    EXPECT_FALSE(node("LAYER_MORE")->isVisible()) << "the ad strip makes way for the advert";

    h->key(eng::KEY_BACK);
    h->advance(0.8);
    EXPECT_EQ(menu()->exitState, SceneMenu::kNoExitAd);
    EXPECT_TRUE(scenes().empty());
    EXPECT_TRUE(node("LAYER_MORE")->isVisible());

    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneExit@0.15"});
    h->advance(1.0);
    h->clearTrace();
    h->key(eng::KEY_BACK);  // the confirmation's back returns to the menu
    h->advance(0.8);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMenu@0.15"});
    h->clearTrace();
    h->key(eng::KEY_BACK);
    EXPECT_EQ(menu()->exitState, SceneMenu::kExitAdMoving);
    EXPECT_TRUE(scenes().empty());
}

// The title replays only once its voices are over.
TEST_F(MenuScreen, TitleTapReplaysOnlyAfterItsVoicesEnd) {
    openMenu();
    auto titleVoices = [&] {
        int n = 0;
        for (const auto& e : effects()) n += e == "sfx/voices_id/title.ogg";
        return n;
    };
    h->advance(1);
    h->tap(kTitle.x, kTitle.y);
    h->advance(1.9);  // the follow-up prompt is playing now
    h->tap(kTitle.x, kTitle.y);
    EXPECT_EQ(titleVoices(), 0) << "the first one played before the trace was cleared";
    EXPECT_FALSE(menu()->titleReady);
    h->advance(3.1);
    EXPECT_TRUE(menu()->titleReady);
    h->tap(kTitle.x, kTitle.y);
    EXPECT_EQ(titleVoices(), 1);
}

TEST_F(MenuScreen, AChildAnswersATapOnlyWhenIdle) {
    openMenu();
    h->advance(3);  // both have risen and greeted
    eng::Node* boy = node("boy");
    const eng::Rect box = static_cast<eng::SkeletonAnimation*>(boy)->getBoundingBox();
    const eng::Vec2 p{box.midX(), box.midY()};
    h->tap(p.x, p.y);
    EXPECT_TRUE(played("sfx/asalamualaikum1.ogg"));
    EXPECT_EQ(boy->getTag(), SceneMenu::kTapped);
    h->clearTrace();
    h->advance(1);
    h->tap(p.x, p.y);
    EXPECT_FALSE(played("sfx/asalamualaikum1.ogg"));
}

}  // namespace

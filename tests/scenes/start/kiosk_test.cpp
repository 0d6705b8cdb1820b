// Kiosk mode: links, the shop, the store, the pages and leaving the game wait for the adult check;
// a wrong answer, the close box or the back key keeps the child in the game; the window's close
// button and the full-screen key are ignored.

#include "StartFixture.h"
#include "ads/InternalAds.h"
#include "app/GlobalVar.h"
#include "app/launch/AdultCheck.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"

namespace {

class Kiosk : public Start {
protected:
    // Launched in kiosk mode, past the first-run notice, on the menu.
    void onTheMenu() {
        AppDelegate::options.kiosk = true;
        launch(17);
        h->key(6);
        h->advance(6);
        ASSERT_EQ(h->runningScene()->screenName(), "SceneMenu");
    }
    bool checkShown() const { return h->find("AdultCheck") != nullptr; }
    std::string screen() const { return h->runningScene()->screenName(); }
    // Taps the button whose picture's name ends so.
    void tapButtonShowing(const std::string& picture) {
        eng::Node* found = support::buttonShowing(h->runningScene(), picture);
        ASSERT_NE(found, nullptr) << picture;
        const eng::Rect box = found->getWorldBoundingBox();
        h->tap(box.midX(), box.midY());
        h->advance(0.5);
    }
};

}  // namespace

TEST_F(Kiosk, ALinkOpensOnlyAfterTheRightAnswer) {
    onTheMenu();
    const std::string link = "https://shop.example/kelvara";
    struct Case {
        const char* what;
        std::function<void()> respond;
        bool opened;
    };
    const Case cases[] = {
        {"right answer", [this] { answer(adult_check::lastQuestion().answer()); }, true},
        {"wrong answer", [this] { answer(adult_check::lastQuestion().answer() + 1); }, false},
        {"close box", [this] { press(-1); }, false},
        {"back key", [this] { h->key(6); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h->clearTrace();
        GlobalVar::jniShowUrl(link);
        h->advance(0.1);
        ASSERT_TRUE(checkShown());
        EXPECT_TRUE(h->trace("url").empty());
        // The screen beneath hears nothing while the check is up: the back key stays on the menu.
        c.respond();
        h->advance(1);
        EXPECT_FALSE(checkShown());
        EXPECT_EQ(h->trace("url").size(), c.opened ? 1u : 0u);
        EXPECT_EQ(screen(), "SceneMenu");
    }
}

TEST_F(Kiosk, TheExitScreenDoesNotQuitWithoutAnAdult) {
    onTheMenu();
    GlobalVar::jniExitApp();
    h->advance(0.1);
    ASSERT_TRUE(checkShown());
    press(-1);
    h->advance(1);
    EXPECT_FALSE(eng::Director::instance().isEnding());
    EXPECT_EQ(screen(), "SceneMenu");

    // Leaving kiosk mode is quitting: it takes the adult's answer.
    GlobalVar::jniExitApp();
    h->advance(0.1);
    answer(adult_check::lastQuestion().answer());
    EXPECT_TRUE(eng::Director::instance().isEnding());
}

TEST_F(Kiosk, TheStoreOpensAfterTheCheckAndTheWindowKeysAreIgnored) {
    onTheMenu();
    tapButtonShowing("PanelToko.png");
    ASSERT_TRUE(checkShown());
    EXPECT_EQ(screen(), "SceneMenu");
    std::filesystem::create_directories(KELVARA_SHOT_DIR);
    h->shot(std::string(KELVARA_SHOT_DIR) + "/kiosk-adult-check.png");
    answer(adult_check::lastQuestion().answer());
    h->advance(1);
    EXPECT_EQ(screen(), "SceneTokoOrvik");

    EXPECT_FALSE(app.applicationShouldQuit());
    EXPECT_FALSE(app.applicationMayToggleFullscreen());
}

// The child asks to leave from the menu: the adult's question comes before the goodbye; a refusal
// keeps the child on the question they were at, and a right answer says goodbye and ends the game
// without asking twice.
TEST_F(Kiosk, LeavingAsksBeforeTheGoodbye) {
    onTheMenu();
    h->key(6);  // the menu's back key: the exit question (no exit advert offline)
    h->advance(1.5);
    ASSERT_EQ(screen(), "SceneExit");
    const auto pressExit = [&] {
        h->clearTrace();
        tapButtonShowing("ButtonExit.png");
    };
    const auto byeHeard = [&] {
        for (const auto& l : h->trace("effect"))
            if (l.find("bye.ogg") != std::string::npos) return true;
        return false;
    };

    pressExit();
    ASSERT_TRUE(checkShown());
    EXPECT_FALSE(byeHeard());
    answer(adult_check::lastQuestion().answer() + 1);
    h->advance(2.5);
    EXPECT_EQ(screen(), "SceneExit");
    EXPECT_FALSE(byeHeard());
    EXPECT_FALSE(eng::Director::instance().isEnding());

    pressExit();
    ASSERT_TRUE(checkShown());
    answer(adult_check::lastQuestion().answer());
    h->advance(1);
    EXPECT_EQ(screen(), "SceneBye");
    EXPECT_TRUE(byeHeard());
    EXPECT_FALSE(eng::Director::instance().isEnding()) << "the goodbye is shown first";
    h->advance(2);
    EXPECT_TRUE(eng::Director::instance().isEnding());
    EXPECT_EQ(h->trace("adult_check").size(), 2u) << "shown and passed, once";
}

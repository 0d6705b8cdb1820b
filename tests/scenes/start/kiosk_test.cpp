// Kiosk mode: links, the shop, the store and leaving the game wait for the adult check; a wrong
// answer, the close box or the back key keeps the child in the game; the window's close button
// and the full-screen key are ignored.

#include "StartFixture.h"
#include "ads/InternalAds.h"
#include "app/GlobalVar.h"
#include "app/launch/AdultCheck.h"
#include "eng/director/Director.h"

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
    EXPECT_EQ(OrvikInternalAds::sceneFactory("SceneTokoOrvik"), nullptr);
    h->advance(0.1);
    ASSERT_TRUE(checkShown());
    std::filesystem::create_directories(KELVARA_SHOT_DIR);
    h->shot(std::string(KELVARA_SHOT_DIR) + "/kiosk-adult-check.png");
    answer(adult_check::lastQuestion().answer());
    h->advance(1);
    EXPECT_EQ(screen(), "SceneTokoOrvik");
    EXPECT_NE(OrvikInternalAds::sceneFactory("SceneMore"), nullptr);  // in-game pages need no adult

    EXPECT_FALSE(app.applicationShouldQuit());
    EXPECT_FALSE(app.applicationMayToggleFullscreen());
}

// From launch to the first screen that takes input: the splash's timeline and packs, the title
// show, the first-run notice or the menu, and the language taking effect.

#include <unistd.h>

#include "StartFixture.h"
#include "app/launch/SecondCopy.h"
#include "eng/core/FolderLock.h"
#include "eng/ui/Label.h"
#include "support/Shots.h"

TEST_F(Start, SplashLoadsEveryPackThenTheTitleShowLeadsToTheFirstRunNotice) {
    launch(17);
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_EQ(asks[0].name, "SceneSplash");
    EXPECT_EQ(asks[1].name, "SceneLoading");
    EXPECT_EQ(asks[1].fade, 0);  // the splash replaces itself at once
    EXPECT_GE(asks[1].t - asks[0].t, 6.1);
    EXPECT_LE(asks[1].t - asks[0].t, 7.5);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(
            eng::SpriteFrameCache::instance().isPackLoaded("tpack/Kelvara-" + std::to_string(i) + ".plist"))
            << i;
    EXPECT_FALSE(eng::SpriteFrameCache::instance().isPackLoaded("tpack/SceneSplash.plist"));
    EXPECT_EQ(asks[2].name, "SceneInfoAwal");
    EXPECT_NEAR(asks[2].t - asks[1].t, 8.8, 0.05);
    EXPECT_FLOAT_EQ(asks[2].fade, 0.15f);
}

TEST_F(Start, TitleShowLeadsToTheMenuOnceTheNoticeWasConfirmed) {
    launch(17, [] { eng::Records::instance().setBoolForKey("panelAwal", false); });
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_EQ(asks[2].name, "SceneMenu");
}

TEST_F(Start, StoredLanguageTakesEffectOnTheTitle) {
    launch(12, [] { eng::Records::instance().setIntegerForKey("LANGUAGE", 1); });
    EXPECT_EQ(GlobalVar::language, Language::English);
    EXPECT_NE(h->dumpText().find("\"EN_Title.png\""), std::string::npos);
}

TEST_F(Start, InputDuringTheSplashAndTheShowChangesNothing) {
    launch(3);
    h->tap(512, 384);
    h->key(6);
    h->advance(14);
    const auto asks = scenes();
    ASSERT_GE(asks.size(), 3u);
    EXPECT_NEAR(asks[2].t - asks[1].t, 8.8, 0.05);
}

// --lang names the language of a fresh install; a language once chosen in the game stays. (The
// launch runs a blank first screen: only the launch's own steps matter here.)
TEST_F(Start, AFreshInstallStartsInTheOptionsLanguageAStoredOneWins) {
    AppDelegate::options.language = 1;
    AppDelegate::firstScene = [] { return eng::Scene::create(); };
    auto launchOnce = [this] {
        h = std::make_unique<eng::Harness>(1024, 768);
        ASSERT_TRUE(h->launch(app));
        h->advance(0.1);
        h.reset();
        eng::Director::instance().reset();
    };
    launchOnce();
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("LANGUAGE", -1), 1);
    eng::Records::instance().setIntegerForKey("LANGUAGE", 0);  // the child chose Indonesian
    launchOnce();
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("LANGUAGE", -1), 0);
}

// F11's choice outlives the run: it lands in the user's options file, which the next start reads.
TEST_F(Start, TheFullScreenChoiceIsRememberedInTheUsersFile) {
    const auto file = data / "config" / "kelvara.conf";
    AppDelegate::rememberIn = file.string();
    app.applicationDidToggleFullscreen(true);
    PlayerOptions next;
    EXPECT_TRUE(next.readFile(file.string()).empty());
    EXPECT_TRUE(next.fullscreen);
    app.applicationDidToggleFullscreen(false);
    EXPECT_TRUE(next.readFile(file.string()).empty());
    EXPECT_FALSE(next.fullscreen);
}

// A second copy of the game on a data folder another copy holds: its window says so in both
// languages in the game's look, standard error says which folder and which process, nothing of
// the folder is read or written, and the close button ends the program with exit code 4.
TEST_F(Start, ASecondCopyOnTheSameFolderSaysSoAndEndsWithoutTouchingIt) {
    eng::FolderLock first(data.string(), second_copy::kLockFile);
    ASSERT_EQ(first.state(), eng::FolderLock::State::Held);
    eng::Records::instance().close();
    h = std::make_unique<eng::Harness>(1366, 768);
    AppDelegate::firstScene = &SceneSplash::scene;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(h->launch(app));
    h->advance(0.5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another copy of the game (process " + std::to_string(getpid()) +
                       ") is using the data folder " + data.string()),
              std::string::npos)
        << err;
    EXPECT_EQ(eng::Records::instance().path(), "") << "the records were opened";
    for (const auto& line : h->trace("scene"))
        EXPECT_EQ(line.find("Scene"), std::string::npos) << "a screen of the game ran: " << line;
    auto* layer = h->runningScene()->getChildren().front().get();
    for (const char* name : {"secondCopyId", "secondCopyEn"}) {
        auto* words = dynamic_cast<eng::Label*>(layer->getChildByName(name));
        ASSERT_NE(words, nullptr) << name;
        EXPECT_EQ(words->getString(),
                  name == std::string("secondCopyEn")
                      ? "Kelvara is already open in another window. Close that one first, then open it again!"
                      : "Kelvara sudah terbuka di jendela lain. Tutup yang itu dulu, lalu buka lagi ya!");
    }
    h->shot(support::shotPath("second-copy"));
    EXPECT_EQ(app.applicationExitCode(), second_copy::kExitCode);
    EXPECT_FALSE(eng::Director::instance().isEnding());
    h->tap(51, 768 - 47);
    EXPECT_TRUE(eng::Director::instance().isEnding());
    EXPECT_TRUE(h->trace("missing_asset").empty()) << h->trace("missing_asset").front();
}

// Leaving the game: the exit confirmation, the goodbye that ends the program, and the first-run
// notice that leads into the menu.

#include "ShellFixture.h"
#include "app/audio/OrvikAudio.h"
#include "eng/input/EventListener.h"
#include "scenes/parents/SceneInfoAwal.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneExit.h"

namespace {

class LeavingScreens : public ShellTest {
protected:
    // Taken from the scene itself, so the taps follow when the layout moves.
    static constexpr eng::Vec2 kClose = SceneExit::kCloseAt, kExit = SceneExit::kExitAt,
                               kReview = SceneExit::kReviewAt;
};

TEST_F(LeavingScreens, ExitBackIsIgnoredDuringTheOpeningThenReturnsToTheMenu) {
    h->run(SceneExit::scene());
    // Starting a scene is traced too, so the trace is cleared after the run; otherwise the check
    // for no scenes would see this one.
    h->clearTrace();
    h->advance(0.3);
    h->key(eng::KEY_BACK);
    EXPECT_TRUE(scenes().empty());
    // Brings the total to 0.6 s, when the opening is over. The other tests here wait the same 0.6
    // s before their first accepted input.
    h->advance(0.3);
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMenu@0.15"});
    EXPECT_TRUE(played("sfx/touch.ogg"));
}

// The question's answers stand on its panel, leaving as its one button and staying as its close
// button, so a child does not take the rating for "yes"; the rating waits outside it. At 4:3 and 5:4.
TEST_F(LeavingScreens, TheQuestionsAnswersStandOnItsPanelAndTheRatingBesideIt) {
    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        open(w, hgt);
        h->run(SceneExit::scene());
        // Lets the opening motion finish, so that the boxes are measured at rest.
        h->advance(0.8);
        const eng::Rect panel = h->find("panel")->getWorldBoundingBox();
        auto inside = [&panel](const char* name, const eng::Harness& harness) {
            const eng::Rect b = harness.find(name)->getWorldBoundingBox();
            // Only the middle of the button has to lie on the panel; its edges may stick out.
            return panel.containsPoint({b.midX(), b.midY()});
        };
        EXPECT_TRUE(inside("exit", *h));
        // The close button may sit across the panel's edge, so overlapping it is enough. The
        // rating, checked next, may not touch the panel at all.
        EXPECT_TRUE(inside("close", *h) || panel.intersects(h->find("close")->getWorldBoundingBox()));
        EXPECT_FALSE(panel.intersects(h->find("review")->getWorldBoundingBox()));
    }
}

TEST_F(LeavingScreens, ExitCloseButtonReturnsToTheMenu) {
    h->run(SceneExit::scene());
    h->advance(0.6);
    h->clearTrace();
    h->tap(kClose.x, kClose.y);
    EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMenu@0.15"});
}

TEST_F(LeavingScreens, RatingCanBeAskedAgainAndTheConfirmationStays) {
    h->run(SceneExit::scene());
    h->advance(0.6);
    h->clearTrace();
    h->tap(kReview.x, kReview.y);
    h->advance(0.2);
    h->tap(kReview.x, kReview.y);
    // Both taps reach the host, so the first does not use the button up, and neither one leaves
    // the screen.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showRate", "showRate"}));
    EXPECT_TRUE(scenes().empty());
    EXPECT_FALSE(layer<SceneExit>()->frozen);
}

// Confirming leads to the goodbye, which ends the program 2 s later whatever the child does, and
// with the effects switched off too.
TEST_F(LeavingScreens, GoodbyeEndsTheProgramAfterTwoSecondsWhateverHappens) {
    for (bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn);
        // The first round ends with the director ending the program, while the second again
        // expects it not to be ending; each therefore starts on a new harness.
        open(1024, 768);
        eng::Records::instance().setBoolForKey("EFFECT", effectsOn);
        h->run(SceneExit::scene());
        h->advance(0.6);
        h->clearTrace();
        h->tap(kExit.x, kExit.y);
        EXPECT_EQ(scenes(), std::vector<std::string>{"SceneBye@0.15"});
        // The goodbye is looked up one frame after the request, while its fade is still running.
        h->stepFrames(1);
        ASSERT_NE(layer<SceneBye>(), nullptr);
        h->clearTrace();

        h->tap(512, 384);
        h->key(eng::KEY_BACK);
        // 1.8 s and then 0.25 s bracket the two seconds: not ending at 1.8, ending by 2.05. The
        // tap and the back press before it must neither shorten nor lengthen the wait.
        h->advance(1.8);
        EXPECT_FALSE(eng::Director::instance().isEnding());
        EXPECT_TRUE(scenes().empty());
        EXPECT_EQ(played("sfx/voices_id/bye.ogg"), effectsOn);  // a voice of the language
        h->advance(0.25);
        EXPECT_TRUE(eng::Director::instance().isEnding());
        // The early input and the timer together must end the program only once.
        EXPECT_EQ(h->trace("exit").size(), 1u);
    }
}

TEST_F(LeavingScreens, NoticeBackActsAsTheButtonAndIsRememberedButNotDuringTheOpening) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        // The previous round's press stored false, so the flag is set again for each way of
        // pressing.
        eng::Records::instance().setBoolForKey("panelAwal", true);
        h->run(SceneInfoAwal::scene());
        h->clearTrace();
        auto press = [&] { byKey ? h->key(eng::KEY_BACK) : h->tap(358, 259); };
        h->advance(0.3);
        press();
        EXPECT_TRUE(scenes().empty());
        // The default given is true, so this alone would also pass with the key missing; the false
        // expected after the second press can only be a stored value.
        EXPECT_TRUE(eng::Records::instance().getBoolForKey("panelAwal", true));
        h->advance(0.3);
        press();
        EXPECT_EQ(scenes(), std::vector<std::string>{"SceneMenu@0.15"});
        EXPECT_FALSE(eng::Records::instance().getBoolForKey("panelAwal", true));
        EXPECT_TRUE(played("sfx/touch.ogg"));
    }
}

TEST_F(LeavingScreens, NoticeAndConfirmationShowTheirPicturesInTheLanguage) {
    struct Case {
        int language;
        const char* notice[4];
        const char* exit[3];
    };
    const Case cases[] = {
        {0,
         {"SceneInfoAwal/TextInfoAwal.png", "SceneInfoAwal/TextInfoAwal2.png", "TitleHaloAyahdanBunda.png",
          "SceneInfoAwal/ButtonYaMengerti.png"},
         {"SceneExit/TextExit.png", "SceneExit/ButtonExit.png", "SceneExit/ButtonReview.png"}},
        {1,
         {"SceneInfoAwal/EN_TextInfoAwal.png", "SceneInfoAwal/EN_TextInfoAwal2.png",
          "EN_TitleHaloAyahdanBunda.png", "SceneInfoAwal/EN_ButtonYaMengerti.png"},
         {"SceneExit/EN_TextExit.png", "SceneExit/EN_ButtonExit.png", "SceneExit/EN_ButtonReview.png"}},
    };
    for (const Case& c : cases) {
        // Set before either scene is made, so that both are built in this language.
        GlobalVar::language = static_cast<Language>(c.language);
        h->run(SceneInfoAwal::scene());
        h->advance(0.6);
        // A picture counts as shown only if it and all its ancestors are visible, so one that is
        // loaded under a hidden parent fails.
        for (const char* f : c.notice) EXPECT_TRUE(shown(f)) << f;
        h->run(SceneExit::scene());
        h->advance(0.6);
        for (const char* f : c.exit) EXPECT_TRUE(shown(f)) << f;
    }
}

}  // namespace

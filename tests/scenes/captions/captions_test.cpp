// Captions through the harness as the program runs: the voice's words on screen while it plays,
// only with captions on, gone when it ends or is stopped, never more than two lines, and in a
// band clear of the screen's buttons at 4:3, 16:9 and 21:9.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GlobalVar.h"
#include "app/audio/Voices.h"
#include "app/captions/Captions.h"
#include "app/launch/AppDelegate.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "scenes/SceneTable.h"
#include "scenes/learning/SceneBelajar.h"
#include "support/ScreenFixture.h"

namespace {

class CaptionsTest : public ::testing::Test {
protected:
    void TearDown() override { finish(); }
    // Ends the run under test, so that the next case can launch afresh.
    void finish() {
        harness_.reset();
        Captions::forceOn(false);
        Captions::uninstall();
        AppDelegate::options.voices.reset();
        Voices::forRun(std::nullopt);
        if (!data_.empty()) support::closeScreenWorld(data_);
        data_.clear();
    }
    // The screen as the program's first scene, at this frame size, in this language.
    void launch(const std::string& screen, bool captions, int width = 1366, int height = 768,
                int language = 0) {
        data_ = support::freshTestDirectory("captions");
        harness_ = std::make_unique<eng::Harness>(width, height);
        support::openScreenWorld(data_);
        support::adsUnderWay();
        support::loadAllPacks();
        auto make = scenes::factory(screen);
        ASSERT_NE(make, nullptr);
        AppDelegate::firstScene = [make, language] {
            GlobalVar::language = static_cast<Language>(language);
            // The result screen as after a won first game.
            GlobalVar::resultsGame = 1;
            GlobalVar::resultsType = 1;
            return make();
        };
        // Stored on, as the parents' switch leaves it, so the screen's first voice, which starts
        // as the screen is built, has its caption too.
        Captions::setStored(captions);
        ASSERT_TRUE(harness_->launch(app_));
        Captions::forceOn(captions);
        started_ = eng::Clock::now();
    }
    void until(double seconds) { harness_->advance(seconds - (eng::Clock::now() - started_)); }
    eng::Node* caption() const { return harness_->find("caption"); }
    eng::Label* label(const char* name) const {
        auto* c = caption();
        return c ? dynamic_cast<eng::Label*>(c->getChildByName(name)) : nullptr;
    }
    std::string text() const { return label("captionText") ? label("captionText")->getString() : ""; }
    // Steps frames until a caption with these words stands, at most `seconds`.
    bool waitFor(const std::string& words, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (caption() && text() == words) return true;
            harness_->stepFrames(1);
        }
        return false;
    }
    // Lines the caption shows.
    int lineCount() const {
        int n = label("captionText")->getStringNumLines();
        if (label("captionMeaning")->isVisible()) n += label("captionMeaning")->getStringNumLines();
        return n;
    }
    // Every visible button of the screen that the caption's band covers.
    std::vector<std::string> coveredButtons() const {
        const eng::Rect band = caption()->getChildByName("captionBand")->getWorldBoundingBox();
        std::vector<std::string> out;
        std::vector<eng::Node*> todo{harness_->runningScene()};
        while (!todo.empty()) {
            auto* n = todo.back();
            todo.pop_back();
            if (!n->isVisibleInWorld()) continue;
            if (dynamic_cast<eng::MenuItem*>(n) && n->getWorldBoundingBox().intersects(band))
                out.push_back((n->getName().empty() ? "a button" : n->getName()) + " at " +
                              std::to_string(int(n->getWorldBoundingBox().origin.y)) + "+" +
                              std::to_string(int(n->getWorldBoundingBox().size.height)) + " band " +
                              std::to_string(int(band.origin.y)));
            for (const auto& c : n->getChildren()) todo.push_back(c.get());
        }
        return out;
    }
    void shot(const std::string& name) {
        std::filesystem::create_directories(KELVARA_SHOT_DIR);
        harness_->shot(std::string(KELVARA_SHOT_DIR) + "/" + name + ".png");
    }

    eng::Harness& h() { return *harness_; }

private:
    std::filesystem::path data_;
    std::unique_ptr<eng::Harness> harness_;
    AppDelegate app_;
    double started_ = 0;
};

constexpr const char* kLesson1Part1 = "Nawaitu shauma ghadin 'an adaa-i";

}  // namespace

// The program ends (the goodbye screen's way out) while a caption is up: the nodes statics still
// hold at exit (the running scene, the caption's ticking node) leave the action manager as they
// are destroyed, so it must still be there. The monkey soak found it as a use after free at exit
// under the address checker.
TEST_F(CaptionsTest, TheProgramMayEndWhileACaptionIsUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            launch("SceneBelajar", true);
            until(5.3);
            std::exit(h().dumpText().find("caption") != std::string::npos ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CaptionsTest, ALessonsRecitationShowsThePartsTransliterationWithItsMeaningOnlyWithCaptionsOn) {
    for (bool on : {true, false}) {
        launch("SceneBelajar", on);
        until(5.3);  // the title at 1 s, the first part at 5 s
        const std::string dump = h().dumpText();
        if (!on) {
            EXPECT_EQ(dump.find("caption"), std::string::npos);
            EXPECT_EQ(dump.find(kLesson1Part1), std::string::npos);
            finish();
            continue;
        }
        EXPECT_NE(dump.find("captionText"), std::string::npos);
        EXPECT_NE(dump.find(kLesson1Part1), std::string::npos) << dump;
        ASSERT_NE(label("captionMeaning"), nullptr);
        EXPECT_EQ(label("captionMeaning")->getString(), "Aku berniat puasa esok hari untuk menunaikan");
        EXPECT_LE(lineCount(), 2);
        EXPECT_TRUE(coveredButtons().empty());
        finish();
    }
}

TEST_F(CaptionsTest, TheCaptionFollowsTheVoiceItAppearsWithItAndGoesWhenItEndsOrIsStopped) {
    launch("SceneBelajar", true, 1366, 768, 1);
    until(0.9);
    EXPECT_EQ(caption(), nullptr) << "no voice yet";
    // The lesson's title voice is the Indonesian prompt on an English screen, as designed: its
    // caption says what is heard.
    ASSERT_TRUE(waitFor("Ayo baca niat puasa!", 0.3)) << text();
    ASSERT_TRUE(waitFor(kLesson1Part1, 4.2));
    EXPECT_EQ(label("captionMeaning")->getString(), "I intend to fast tomorrow to fulfil");
    // The part's recording ends before the next one starts: the caption goes with it.
    auto playing = [] { return !eng::AudioEngine::instance().playingEffects().empty(); };
    while (playing()) h().stepFrames(1);
    h().stepFrames(1);
    EXPECT_EQ(caption(), nullptr);
    ASSERT_TRUE(waitFor("fardhi syahri Ramadhaana", 2.0));
    // The sound button stops every voice at once; the caption goes in that frame.
    auto* lessons = dynamic_cast<SceneBelajar*>(h().runningScene()->getChildByTag(1));
    ASSERT_NE(lessons, nullptr);
    lessons->ButtonSoundCallback(nullptr);
    h().stepFrames(1);
    EXPECT_EQ(caption(), nullptr);
    ASSERT_TRUE(waitFor(kLesson1Part1, 0.7)) << "the recitation starts again from its first part";
}

TEST_F(CaptionsTest, WithTheVoicesInALanguageEveryCaptionIsInThatLanguage) {
    struct Case {
        std::optional<int> voices;
        int screen;
        const char* title;    // the title voice's words
        const char* meaning;  // the first part's meaning: the screen's language, as recorded
    } cases[] = {
        {Voices::kFollow, 1, "Let's read the intention to fast!", "I intend to fast tomorrow to fulfil"},
        {Voices::kFollow, 0, "Ayo baca niat puasa!", "Aku berniat puasa esok hari untuk menunaikan"},
        {1, 0, "Let's read the intention to fast!", "Aku berniat puasa esok hari untuk menunaikan"},
        {std::nullopt, 0, "Ayo baca niat puasa!", "Aku berniat puasa esok hari untuk menunaikan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Voices::name(c.voices.value_or(0)) + " on screen " + std::to_string(c.screen));
        AppDelegate::options.voices = c.voices;  // as --voices gives it
        launch("SceneBelajar", true, 1366, 768, c.screen);
        ASSERT_TRUE(waitFor(c.title, 1.3)) << text();
        ASSERT_TRUE(waitFor(kLesson1Part1, 4.2));
        EXPECT_EQ(label("captionMeaning")->getString(), c.meaning);
        finish();
    }
}

TEST_F(CaptionsTest, CaptionsStandClearOfTheButtonsOnTheScreensThatSpeakAtEveryShape) {
    struct Case {
        const char* screen;
        const char* words;  // a voice the screen plays early
        double within;
        const char* name;
        bool adStrip;  // the text ad slides in while the voice still plays
    } cases[] = {
        {"SceneBelajar", kLesson1Part1, 6, "lesson", false},
        {"SceneBermain04", kLesson1Part1, 5, "prayer-game", true},
        {"SceneBermain05", nullptr, 3, "drag-game", true},
        {"SceneBermain01", nullptr, 1, "one-line-game", true},
        {"SceneMenu", "Ayo belajar bersama Kelvara!", 3, "menu", false},
        {"SceneResult", nullptr, 3, "result", false},
    };
    for (const auto& c : cases) {
        for (auto [w, hgt] :
             {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{2560, 1080}, std::pair{1280, 1024}}) {
            SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(w));
            launch(c.screen, true, w, hgt);
            if (c.words) {
                ASSERT_TRUE(waitFor(c.words, c.within));
            } else {
                for (double t = 0; t < c.within && !caption(); t += 1.0 / 60) h().stepFrames(1);
                ASSERT_NE(caption(), nullptr);
            }
            h().stepFrames(20);  // the part's little pop is over
            ASSERT_NE(caption(), nullptr);
            EXPECT_LE(lineCount(), 2);
            EXPECT_EQ(coveredButtons(), std::vector<std::string>{});
            const eng::Rect band = caption()->getChildByName("captionBand")->getWorldBoundingBox();
            EXPECT_GE(band.origin.x, 0);
            EXPECT_LE(band.origin.x + band.size.width, GlobalVar::winSize.width);
            // The ad strip and the back button slide in after the voice has begun: they do not land
            // on its caption.
            if (c.adStrip) {
                h().advance(2);
                ASSERT_NE(caption(), nullptr);
                EXPECT_EQ(coveredButtons(), std::vector<std::string>{}) << "once all is in";
            }
            shot(std::string("caption-") + c.name + "-" +
                 (w == 1024   ? "4x3"
                  : w == 1366 ? "16x9"
                  : w == 1280 ? "5x4"
                              : "21x9"));
            finish();
        }
    }
}

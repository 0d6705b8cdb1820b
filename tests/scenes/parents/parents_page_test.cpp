// The parents' page through the harness: the music switch, the way to the information page, the
// version and leaving.

#include <fstream>

#include "CornerFixture.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/words/Words.h"
#include "eng/menu/Menu.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "scenes/parents/SceneKhususOrangTua.h"

namespace {

using Parents = SceneKhususOrangTua;

// Works the parents' page by taps and the back key, then checks the trace, the stored settings and
// what the page shows. Tests that look at the opening run the scene directly and step a few
// frames; the others use start(), which returns the page ready for taps. The page's frozen flag
// holds back leaving during the opening and after a press, but not the music switch.
class ParentsPageTest : public CornerTest {};

TEST_F(ParentsPageTest, TheMusicSwitchStopsAndStartsTheThemeAtOnceEvenDuringTheOpening) {
    OrvikAudio::playMainTheme();
    h->run(Parents::scene());
    auto* page = layer<Parents>();
    h->stepFrames(27);  // the switch is growing; the opening is not over
    // Makes sure the taps below really fall within the opening; otherwise the test would prove
    // nothing about it.
    ASSERT_TRUE(page->frozen);
    h->clearTrace();

    tapOn(page->musicSwitch);
    EXPECT_EQ(traced("music", "op"), std::vector<std::string>{"stop"});
    EXPECT_EQ(traced("store", "key"), std::vector<std::string>{"MUSIC"});
    EXPECT_EQ(traced("store", "value"), std::vector<std::string>{"false"});
    EXPECT_FALSE(OrvikAudio::isMusicEnabled());
    EXPECT_EQ(page->musicSwitch->getSelectedIndex(), static_cast<size_t>(Parents::kMusicOff));

    h->clearTrace();
    tapOn(page->musicSwitch);
    EXPECT_EQ(traced("music", "op"), std::vector<std::string>{"play"});
    EXPECT_EQ(traced("music", "path"), std::vector<std::string>{"sfx/theme.ogg"});
    EXPECT_EQ(traced("store", "value"), std::vector<std::string>{"true"});
    EXPECT_EQ(page->musicSwitch->getSelectedIndex(), static_cast<size_t>(Parents::kMusicOn));
    // Counted since the last clearing, so this is the sound of the second tap alone.
    EXPECT_EQ(touchSounds(), 1);
    EXPECT_TRUE(scenesAsked().empty());
}

// The last run ended with progress its store would not take (a full disk, say): the parents' page
// tells it once, in the page's language, and never again.
TEST_F(ParentsPageTest, ProgressTheLastRunCouldNotStoreIsToldOnceOnThePage) {
    for (int language : {0, 1}) {
        auto& records = eng::Records::instance();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // open() reads it. It is written anew for each language because the notice uses it up.
        std::ofstream(data / eng::Records::kUnsavedFileName) << "userXp=4\nstate3=2\n";
        records.open(data.string());  // as the next run starts
        GlobalVar::language = static_cast<Language>(language);
        open(1366, 768);
        auto* page = start<Parents>();
        ASSERT_NE(page->unsavedNotice, nullptr);
        EXPECT_TRUE(page->unsavedNotice->isVisible());
        // The text is compared with the word table, not with a copy here, so a change of wording
        // leaves the test valid.
        EXPECT_EQ(page->unsavedNotice->getString(), Words::text("parents.unsaved", GlobalVar::language));
        shot(std::string("parents-unsaved-") + (language ? "en" : "id"));
        EXPECT_FALSE(std::filesystem::exists(data / eng::Records::kUnsavedFileName));
        // The same run visits the page a second time. The reopening below then stands for a
        // restart, which finds no file and so has nothing to tell.
        page = start<Parents>();
        EXPECT_EQ(page->unsavedNotice, nullptr) << "told once";
        records.open(data.string());
        EXPECT_FALSE(records.unsavedAtLastExit()) << "not after a restart either";
    }
}

TEST_F(ParentsPageTest, TheSwitchShowsTheStoredSetting) {
    for (bool on : {true, false}) {
        OrvikAudio::setMusicEnabled(on);
        // The page is built after the setting is changed, so the switch must take its position
        // from the setting and not from a tap.
        open(1366, 768);
        auto* page = start<Parents>();
        EXPECT_EQ(page->musicSwitch->getSelectedIndex(),
                  static_cast<size_t>(on ? Parents::kMusicOn : Parents::kMusicOff));
    }
}

TEST_F(ParentsPageTest, TheInfoIconLeadsToTheInformationPageAfterItsPress) {
    auto* page = start<Parents>();
    h->clearTrace();
    tapOn(page->infoIcon);
    EXPECT_TRUE(page->frozen);
    tapOn(page->infoIcon);  // refused: the page is leaving
    // The back key is refused like the second tap: the one scene asked for at the end is the
    // information page, not the menu.
    h->key(eng::KEY_BACK);
    EXPECT_EQ(touchSounds(), 1);
    h->advance(0.3);  // 0.35 s after the tap
    EXPECT_TRUE(scenesAsked().empty());
    // The change of scene thus falls between 0.35 and 0.45 s after the first tap.
    h->advance(0.1);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneInfo@0.15"});
}

TEST_F(ParentsPageTest, CloseLeavesForTheMenuOnceTheOpeningIsOver) {
    h->run(Parents::scene());
    h->clearTrace();
    h->stepFrames(1);
    h->key(eng::KEY_BACK);
    // The early back is dropped, not kept for later: after the opening, the close button yields a
    // single request, and the back key after it adds none.
    EXPECT_TRUE(scenesAsked().empty());
    h->advance(1);
    tapOn(layer<Parents>()->closeButton);
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.15"});
    EXPECT_EQ(touchSounds(), 1);
}

TEST_F(ParentsPageTest, TheVersionFromTheBuildSettingsStandsInTheLowerRightCorner) {
    // Set before the page starts, since the label is built from it; the page itself puts the "v"
    // in front.
    ASSERT_TRUE(Settings::overrideFromJson(R"({"version": "2.3.4"})"));
    for (int width : {1024, 1366}) {
        open(width, 768);
        auto* page = start<Parents>();
        EXPECT_EQ(page->versionLabel->getString(), "v2.3.4");
        const eng::Rect box = page->versionLabel->getWorldBoundingBox();
        // The gap on the right is half the label's height: a label 20 high on a screen 1024 wide
        // ends at 1014. Its lower edge sits on the screen's.
        EXPECT_NEAR(box.maxX(), width - box.size.height / 2, 0.5) << width;
        EXPECT_NEAR(box.minY(), 0, 0.5);
    }
}

TEST_F(ParentsPageTest, EachLanguageHasItsPictures) {
    struct Case {
        int language;
        const char* title;
        const char* text;
        const char* music;
    };
    // The English prefix goes before the file name, after the folder. The information caption is
    // checked apart from the table because it has one picture for both languages.
    for (Case c : {Case{0, "TitleHaloAyahdanBunda.png", "SceneKhususOrangTua/TextKhususOrangTua.png",
                        "SceneKhususOrangTua/TextMusik.png"},
                   Case{1, "EN_TitleHaloAyahdanBunda.png", "SceneKhususOrangTua/EN_TextKhususOrangTua.png",
                        "SceneKhususOrangTua/EN_TextMusik.png"}}) {
        GlobalVar::language = static_cast<Language>(c.language);
        open(1366, 768);
        auto* page = start<Parents>();
        EXPECT_EQ(page->title->frameName(), c.title);
        EXPECT_EQ(page->parentsText->frameName(), c.text);
        EXPECT_EQ(page->musicCaption->frameName(), c.music);
        EXPECT_EQ(page->infoCaption->frameName(), "SceneKhususOrangTua/TextInfo.png");
        shot(std::string("parents-") + (c.language ? "en" : "id"));
    }
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

}  // namespace

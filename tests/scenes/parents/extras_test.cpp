// The parents' page's extras through the harness: the progress panel and the captions switch (the
// children's panel has tests of its own, children_test.cpp).

#include <string>

#include "CornerFixture.h"
#include "app/CustomVar.h"
#include "app/audio/Voices.h"
#include "app/captions/Captions.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "scenes/learning/SceneBelajar.h"
#include "scenes/parents/ParentsExtras.h"
#include "scenes/parents/SceneKhususOrangTua.h"

namespace {

using Parents = SceneKhususOrangTua;

class ParentsExtrasTest : public CornerTest {
protected:
    parents::Extras* extras() { return layer<Parents>()->extras; }
    // Every label text under a node, one per line.
    static std::string texts(eng::Node* n) {
        std::string out;
        if (auto* l = dynamic_cast<eng::Label*>(n)) out += l->getString() + "\n";
        for (const auto& c : n->getChildren()) out += texts(c.get());
        return out;
    }
};

}  // namespace

TEST_F(ParentsExtrasTest, TheProgressPanelShowsTheChildsRecordsInBothLanguagesAndClosesByBack) {
    const std::string games = std::to_string(CustomVar::kGameCount);
    auto& records = eng::Records::instance();
    for (int n : {1, 2, 3}) records.setIntegerForKey("state" + std::to_string(n), n < 3 ? 2 : 1);
    records.setIntegerForKey("userXp", 6);
    records.setIntegerForKey("photoCounter", 3);
    Progress::markLessonSeen(1);
    Progress::markLessonSeen(6);
    for (int language : {0, 1}) {
        CustomVar::setLanguage(language);
        GlobalVar::language = static_cast<Language>(language);
        for (auto [w, hgt] : {std::pair{1366, 768}, std::pair{1024, 768}}) {
            open(w, hgt);
            start<Parents>();
            tapOn(extras()->progressButton);
            h->advance(0.2);
            ASSERT_NE(extras()->overlay(), nullptr);
            const std::string shown = texts(extras()->overlay());
            EXPECT_NE(shown.find(language ? "Progress of Child 1" : "Kemajuan Anak 1"), std::string::npos)
                << shown;
            EXPECT_NE(
                shown.find(language ? "Stars: 6     Games: 3 of " + games + " opened, 2 won     Cards made: 2"
                                    : "Bintang: 6     Permainan: 3 dari " + games +
                                          " terbuka, 2 menang     Kartu dibuat: 2"),
                std::string::npos)
                << shown;
            EXPECT_NE(shown.find(language ? "Lessons visited: 2 of 7" : "Pelajaran dikunjungi: 2 dari 7"),
                      std::string::npos);
            EXPECT_NE(shown.find(language ? "16. Eid morning" : "16. Pagi Lebaran"), std::string::npos);
            EXPECT_NE(shown.find(language ? "The Takbir" : "Bacaan Takbir"), std::string::npos);
            shot(std::string("progress-") + (language ? "en-" : "id-") + std::to_string(w));

            // The page under the panel takes nothing; back closes the panel only.
            h->clearTrace();
            tapOn(layer<Parents>()->infoIcon);
            tapOn(layer<Parents>()->closeButton);
            h->key(eng::KEY_BACK);
            h->advance(0.1);
            EXPECT_EQ(extras()->overlay(), nullptr);
            EXPECT_TRUE(scenesAsked().empty());
            h->key(eng::KEY_BACK);
            EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.15"});
        }
    }
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(ParentsExtrasTest, TheCaptionsSwitchIsOffByDefaultAndStored) {
    auto* page = start<Parents>();
    EXPECT_EQ(page->extras->captionsSwitch->getSelectedIndex(), size_t(parents::Extras::kCaptionsOff));
    h->clearTrace();
    tapOn(page->extras->captionsSwitch);
    EXPECT_TRUE(Captions::stored());
    EXPECT_EQ(traced("store", "key"), std::vector<std::string>{Captions::kRecordKey});
    EXPECT_EQ(page->extras->captionsSwitch->getSelectedIndex(), size_t(parents::Extras::kCaptionsOn));
    open(1366, 768);
    page = start<Parents>();
    EXPECT_EQ(page->extras->captionsSwitch->getSelectedIndex(), size_t(parents::Extras::kCaptionsOn));
    tapOn(page->extras->captionsSwitch);
    EXPECT_FALSE(Captions::stored());
}

TEST_F(ParentsExtrasTest, TheVoicesSwitchStepsThroughEveryChoiceAndIsStored) {
    auto* page = start<Parents>();
    eng::MenuItemToggle* voices = page->extras->voicesSwitch;
    EXPECT_EQ(voices->getSelectedIndex(), 0u) << "as designed: the first language's";
    const int order[] = {1, Voices::kFollow, 0};
    for (int want : order) {
        h->clearTrace();
        tapOn(voices);
        EXPECT_EQ(Voices::setting(), want);
        EXPECT_EQ(traced("store", "key"), std::vector<std::string>{Voices::kRecordKey});
        EXPECT_EQ(voices->getSelectedIndex(), size_t(Voices::indexOf(want)));
    }
    // The next visit shows what is stored; this run's option stands over it until a choice.
    tapOn(voices);
    Voices::forRun(Voices::kFollow);
    open(1366, 768);
    page = start<Parents>();
    EXPECT_EQ(page->extras->voicesSwitch->getSelectedIndex(), size_t(Voices::indexOf(Voices::kFollow)));
    tapOn(page->extras->voicesSwitch);
    EXPECT_EQ(Voices::setting(), 0) << "the step after following the screen";
    Voices::forRun(std::nullopt);
}

TEST_F(ParentsExtrasTest, ALessonSeenByOneChildShowsOnTheirProgressOnly) {
    const int budi = Profiles::add("Budi", 2);
    ASSERT_TRUE(Profiles::pick(budi));
    h->run(SceneBelajar::scene());
    h->advance(1.5);  // the first lesson's title has been said
    h->run(Parents::scene());
    h->advance(1);
    tapOn(extras()->progressButton);
    h->advance(0.2);
    std::string shown = texts(extras()->overlay());
    EXPECT_NE(shown.find("Kemajuan Budi"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Pelajaran dikunjungi: 1 dari 7"), std::string::npos) << shown;

    ASSERT_TRUE(Profiles::pick(1));
    h->run(Parents::scene());
    h->advance(1);
    tapOn(extras()->progressButton);
    h->advance(0.2);
    shown = texts(extras()->overlay());
    EXPECT_NE(shown.find("Pelajaran dikunjungi: 0 dari 7"), std::string::npos) << shown;
}

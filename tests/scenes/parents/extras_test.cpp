// The parents' page's extras through the harness: the progress panel and the captions switch (the
// children's panel has tests of its own, children_test.cpp).

#include <string>

#include "CornerFixture.h"
#include "app/CustomVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/captions/Captions.h"
#include "app/host/HostPolicy.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/progress/Progress.h"
#include "eng/audio/AudioEngine.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/sprite/SpriteFrame.h"
#include "eng/ui/Label.h"
#include "scenes/learning/SceneBelajar.h"
#include "scenes/parents/HistoryPanel.h"
#include "scenes/parents/ParentsExtras.h"
#include "scenes/parents/PlayTimePanel.h"
#include "scenes/parents/SceneKhususOrangTua.h"

namespace {

using Parents = SceneKhususOrangTua;

// Taps the extras of the parents' page and judges the result by label texts, stored settings,
// trace lines and node names. A page must be running before extras() is called, because it goes
// through the page's layer. Panels appear as the extras' overlay, so the tests tap a button, let
// some time pass and then read overlay(). A fake adult check says yes or no where the page asks
// for an adult, and named() finds the parts of a panel by node name.
class ParentsExtrasTest : public CornerTest {
protected:
    parents::Extras* extras() { return layer<Parents>()->extras; }
    // Every label text under a node, one per line.
    static std::string texts(eng::Node* n) {
        // The walk is depth first and a newline ends each label's text, so a search for one phrase
        // cannot match across two neighbouring labels.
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
    // Games 1 and 2 get state 2 and game 3 gets state 1, which the panel must sum up as 3 opened
    // and 2 won.
    for (int n : {1, 2, 3}) records.setIntegerForKey("state" + std::to_string(n), n < 3 ? 2 : 1);
    records.setIntegerForKey("userXp", 6);
    // A stored counter of 3 is expected on the panel as 2 cards made, one less.
    records.setIntegerForKey("photoCounter", 3);
    Progress::markLessonSeen(1);
    Progress::markLessonSeen(6);
    for (int language : {0, 1}) {
        CustomVar::setLanguage(language);
        GlobalVar::language = static_cast<Language>(language);
        for (auto [w, hgt] : {std::pair{1366, 768}, std::pair{1024, 768}}) {
            // The records were written once, before the loops, and must survive open(), since each
            // pass expects the same totals.
            open(w, hgt);
            start<Parents>();
            tapOn(extras()->progressButton);
            h->advance(0.2);
            // Ends the test when no panel came up, because texts() would otherwise follow a null
            // node.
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
            // The trace was cleared just before, so the empty scenesAsked() below shows that
            // neither tap reached the page. The second back, with the panel gone, is the one that
            // leaves.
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
    // The whole list is compared, so the tap must write exactly one record.
    EXPECT_EQ(traced("store", "key"), std::vector<std::string>{Captions::kRecordKey});
    EXPECT_EQ(page->extras->captionsSwitch->getSelectedIndex(), size_t(parents::Extras::kCaptionsOn));
    open(1366, 768);
    // The page is taken again after open(), so that the index comes from a switch built from the
    // stored value and not from the one just tapped.
    page = start<Parents>();
    EXPECT_EQ(page->extras->captionsSwitch->getSelectedIndex(), size_t(parents::Extras::kCaptionsOn));
    tapOn(page->extras->captionsSwitch);
    EXPECT_FALSE(Captions::stored());
}

TEST_F(ParentsExtrasTest, TheVoicesSwitchStepsThroughEveryChoiceAndIsStored) {
    auto* page = start<Parents>();
    eng::MenuItemToggle* voices = page->extras->voicesSwitch;
    EXPECT_EQ(voices->getSelectedIndex(), 0u) << "as designed: the first language's";
    // From setting 0 the taps lead to 1, then to following the screen, then back to 0.
    const int order[] = {1, Voices::kFollow, 0};
    for (int want : order) {
        h->clearTrace();
        tapOn(voices);
        EXPECT_EQ(Voices::setting(), want);
        EXPECT_EQ(traced("store", "key"), std::vector<std::string>{Voices::kRecordKey});
        // A setting's value and its place in the toggle are separate numbers, and indexOf() turns
        // the first into the second.
        EXPECT_EQ(voices->getSelectedIndex(), size_t(Voices::indexOf(want)));
    }
    // The next visit shows what is stored; this run's option stands over it until a choice.
    tapOn(voices);
    // The tap above stored 1, whose next step would be following. With this run's option at
    // following, the tap on the new page must give 0 instead, so the step counts from the choice
    // shown and not from the stored one.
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
    // Without this pick the lesson would count for another child and both totals below would
    // mislead.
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

namespace {

// The adult check, answered as the test says; each question counted.
struct FakeAdult {
    // Read at each question through the captured object, so a test can turn refusal into consent
    // after install().
    bool answers = false;
    int asked = 0;
    void install() {
        // The lambda holds a pointer to this object, which must therefore stay in place while
        // installed. It answers on the spot, calling one of the two callbacks before it returns.
        host_policy::setAdultCheck([this](std::function<void()> passed, std::function<void()> refused) {
            ++asked;
            (answers ? passed : refused)();
        });
    }
    // Runs when the test body ends, before the fixture is torn down, so the lambda's pointer does
    // not outlive the object.
    ~FakeAdult() { host_policy::setAdultCheck({}); }
};

// Looks at the node itself before its children and returns the first match. A null start gives
// null, so a missing overlay can be passed straight in. The result still belongs to the tree and
// is good only while that tree stands.
eng::Node* named(eng::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->getName() == name) return n;
    for (const auto& c : n->getChildren())
        if (eng::Node* found = named(c.get(), name)) return found;
    return nullptr;
}

}  // namespace

// The play-time panel opens only for an adult; its steps stop at their ends, are the child's own
// and reach the player at once; another child keeps theirs.
TEST_F(ParentsExtrasTest, PlayTimeIsTheAdultsToOpenAndEachStepIsTheChildsOwn) {
    FakeAdult adult;
    adult.install();
    // Adding a child does not pick it: the steps below still change child 1's values.
    const int budi = Profiles::add("Budi", 2);
    open(1024, 768);
    start<Parents>();
    tapOn(extras()->playTimeButton);
    h->advance(0.2);
    EXPECT_EQ(adult.asked, 1);
    EXPECT_EQ(extras()->overlay(), nullptr) << "a wrong answer opens nothing";
    adult.answers = true;
    tapOn(extras()->playTimeButton);
    h->advance(0.2);
    auto* panel = dynamic_cast<parents::PlayTimePanel*>(extras()->overlay());
    ASSERT_NE(panel, nullptr);
    // Finds the button anew for each press instead of keeping its pointer. The assert leaves just
    // this lambda, so after a missing button the test still goes on to the value check.
    auto press = [&](const std::string& button, int times) {
        for (int i = 0; i < times; ++i) {
            eng::Node* b = named(panel, button);
            ASSERT_NE(b, nullptr) << button;
            tapOn(b);
            h->advance(0.1);
        }
    };
    struct Step {
        const char* button;
        int times;
        // A function, so that the value is read after the presses and not when the table is built.
        std::function<int()> read;
        int expected;
    };
    // The rows build on one another, so their order matters. Two presses raise the limit to 30,
    // nine more stop at 120, and one down gives 90. Volumes move by 10: three presses take the
    // music from 100 to 70, the voices stay at 100, and the eleventh press on the effects finds
    // them at 0 already.
    const Step steps[] = {
        {"limit+", 2, [] { return PlayTime::dailyLimit(1); }, 30},
        {"limit+", 9, [] { return PlayTime::dailyLimit(1); }, 120},
        {"limit-", 1, [] { return PlayTime::dailyLimit(1); }, 90},
        {"break+", 1, [] { return PlayTime::breakEvery(1); }, 10},
        {"break-", 4, [] { return PlayTime::breakEvery(1); }, 0},
        {"music-", 3, [] { return OrvikAudio::volume(OrvikAudio::Volume::Music); }, 70},
        {"voices+", 2, [] { return OrvikAudio::volume(OrvikAudio::Volume::Voices); }, 100},
        {"effects-", 11, [] { return OrvikAudio::volume(OrvikAudio::Volume::Effects); }, 0},
    };
    for (const Step& s : steps) {
        press(s.button, s.times);
        EXPECT_EQ(s.read(), s.expected) << s.button << " x" << s.times;
    }
    EXPECT_EQ(static_cast<eng::Label*>(named(panel, "limitValue"))->getString(), "90 menit");
    EXPECT_EQ(static_cast<eng::Label*>(named(panel, "breakValue"))->getString(), "tidak ada");
    EXPECT_FLOAT_EQ(eng::AudioEngine::instance().musicVolume(), 0.7f) << "the track follows at once";
    // volume() takes no child and answers for the picked one, so the pick has to come before the
    // reading.
    Profiles::pick(budi);
    EXPECT_EQ(PlayTime::dailyLimit(budi), 0);
    EXPECT_EQ(OrvikAudio::volume(OrvikAudio::Volume::Music), 100);
}

// A locked game opens for a lesson from the progress panel after the adult's answer, for this
// child only; lessons not yet visited never wear the games' lock.
TEST_F(ParentsExtrasTest, ALockedGameOpensForALessonOnlyAfterTheAdultsAnswer) {
    FakeAdult adult;
    adult.install();
    open(1366, 768);
    start<Parents>();
    tapOn(extras()->progressButton);
    h->advance(0.2);
    eng::Node* open12 = named(extras()->overlay(), "open12");
    ASSERT_NE(open12, nullptr);
    tapOn(open12);
    h->advance(0.2);
    EXPECT_EQ(CustomVar::getState(12), 0) << "refused";
    adult.answers = true;
    tapOn(named(extras()->overlay(), "open12"));
    h->advance(0.2);
    EXPECT_EQ(CustomVar::getState(12), 1);
    // One question for each tap: the first refusal does not settle the second.
    EXPECT_EQ(adult.asked, 2);
    ASSERT_NE(extras()->overlay(), nullptr) << "the panel again, as it is now";
    EXPECT_EQ(named(extras()->overlay(), "open12"), nullptr);
    EXPECT_NE(named(extras()->overlay(), "open13"), nullptr);
    int locks = 0;
    // A stack of nodes still to visit replaces recursion; the order of the visits does not matter
    // to a count.
    std::vector<eng::Node*> todo{extras()->overlay()};
    while (!todo.empty()) {
        eng::Node* n = todo.back();
        todo.pop_back();
        if (auto* s = dynamic_cast<eng::Sprite*>(n);
            s && s->getSpriteFrame() && s->getSpriteFrame()->name() == "Profiles/MarkLocked.png")
            ++locks;
        for (const auto& c : n->getChildren()) todo.push_back(c.get());
    }
    // The opened game takes one mark away and the legend adds one, so kGameCount - 1 + 1 marks
    // remain.
    EXPECT_EQ(locks, CustomVar::kGameCount) << "the games still locked and the legend, no lesson";
    // The history from the panel: today's bar once there was play.
    tapOn(named(extras()->overlay(), "history"));
    h->advance(0.2);
    EXPECT_NE(dynamic_cast<parents::HistoryPanel*>(extras()->overlay()), nullptr);
    shot("history-1366");
}

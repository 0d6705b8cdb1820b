// Children managed by a parent, the way a family goes: from a stored state through the start, the
// parents' page on a touch screen (names typed on the on-screen keyboard), a removal and a reset
// behind the adult's answer, to the map showing each child's own stars; the "who is playing?"
// picker at the start; and a new child made from the command line in the family's language.

#include "StartFixture.h"
#include "app/CustomVar.h"
#include "app/launch/AdultCheck.h"
#include "app/launch/GameFlags.h"
#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "eng/input/EventListener.h"
#include "eng/ui/Label.h"
#include "scenes/parents/ParentsExtras.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "support/Shots.h"

namespace {

const std::string kZoe = "Zo\xc3\xab", kMuhammad = "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf";

class Children : public Start {
protected:
    // Sari (5 stars, three games won) and Budi (7 stars), both past the parents' notice.
    static void twoChildren() {
        auto& r = eng::Records::instance();
        Profiles::rename(1, "Sari");
        r.setIntegerForKey(keys::kStars, 5);
        for (int n = 1; n <= 3; ++n) r.setIntegerForKey(keys::gameState(n), 2);
        r.setBoolForKey(keys::kFirstRunNotice, false);
        const int budi = Profiles::add("Budi", 2);
        r.setIntegerForKey(Profiles::key(keys::kStars, budi), 7);
        r.setIntegerForKey(Profiles::key(keys::gameState(2), budi), 2);
    }
    std::string screen() const { return h->runningScene()->screenName(); }
    eng::Node* named(const std::string& name) const { return h->find(name); }
    void tapOn(const eng::Node* n) {
        ASSERT_NE(n, nullptr);
        const eng::Rect box = n->getWorldBoundingBox();
        h->tap(box.midX(), box.midY());
        h->advance(0.05);
    }
    void tapNamed(const std::string& name) {
        SCOPED_TRACE(name);
        tapOn(named(name));
    }
    // The page's children panel, opened from the child's avatar.
    void openChildren() {
        auto* page = support::layerOf<SceneKhususOrangTua>(h->runningScene());
        ASSERT_NE(page, nullptr) << screen();
        tapOn(page->extras->profileButton);
        h->advance(0.2);
        ASSERT_NE(named("profiles"), nullptr);
    }
    // Each character's key on the on-screen keyboard, one tap each ("key:<letter>", or a page).
    void tapKeys(const std::vector<std::string>& keys) {
        for (const auto& k : keys) tapNamed("key:" + k);
    }
    void answerAdult(int value) {
        ASSERT_NE(named("AdultCheck"), nullptr);
        tapNamed("AdultCheck/digit" + std::to_string(value / 10));
        tapNamed("AdultCheck/digit" + std::to_string(value % 10));
        h->advance(0.1);
    }
    void pick(int child) {
        openChildren();
        tapNamed("child" + std::to_string(child));
        h->advance(1.5);
    }
    std::string starsOnTheMap() {
        h->key(eng::KEY_BACK);  // the page's close button
        h->advance(1.5);
        EXPECT_EQ(screen(), "SceneMenu");
        h->tap(625, 260);  // play
        h->advance(3);
        EXPECT_EQ(screen(), "SceneMap");
        auto* stars = dynamic_cast<eng::Label*>(named("stars"));
        return stars ? stars->getString() : "";
    }
};

}  // namespace

TEST_F(Children, AParentAddsTwoOnTheTouchKeyboardRemovesOneResetsAnotherAndTheMapShowsEachChildsStars) {
    launch(17, &Children::twoChildren);
    ASSERT_EQ(screen(), "SceneMenu");
    h->tap(78, 72);  // the parents' page
    h->advance(1.5);

    // "Zoë": a capital by itself at the start, the ë on the accents page.
    openChildren();
    tapNamed("add");
    ASSERT_NE(named("nameEntry"), nullptr);
    tapKeys({"z", "o", "accents"});
    tapKeys({"ë", "done"});
    h->advance(1.5);
    ASSERT_EQ(Profiles::count(), 3);
    EXPECT_EQ(Profiles::storedName(3), kZoe);
    EXPECT_EQ(Profiles::current(), 3);
    // "محمد" from the Arabic page, after a slip mended with backspace.
    openChildren();
    tapNamed("add");
    tapKeys({"arabic"});
    tapKeys({"م", "ح", "ب", "backspace", "م", "د", "done"});
    h->advance(1.5);
    ASSERT_EQ(Profiles::count(), 4);
    EXPECT_EQ(Profiles::storedName(4), kMuhammad);
    // Drawn with a font that has Arabic letters.
    openChildren();
    auto* shown = dynamic_cast<eng::Label*>(named("name4"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), kMuhammad);
    EXPECT_NE(shown->drawnWithFont().find("Amiri"), std::string::npos) << shown->drawnWithFont();
    h->key(eng::KEY_BACK);
    h->advance(0.2);

    // Removing Zoë: a warning naming her, then the adult's answer; a wrong one keeps her.
    pick(3);
    openChildren();
    tapNamed("remove");
    auto* warning = dynamic_cast<eng::Label*>(named("warningText"));
    ASSERT_NE(warning, nullptr);
    EXPECT_NE(warning->getString().find(kZoe), std::string::npos);
    tapNamed("confirm");
    answerAdult(adult_check::lastQuestion().answer() + 1);
    EXPECT_EQ(Profiles::count(), 4);
    tapNamed("remove");
    tapNamed("confirm");
    answerAdult(adult_check::lastQuestion().answer());
    h->advance(1.5);
    ASSERT_EQ(Profiles::count(), 3);
    EXPECT_EQ(Profiles::find(kZoe), 0);
    EXPECT_EQ(Profiles::displayName(3, Language::Indonesian), kMuhammad);

    // Budi starts again.
    pick(2);
    openChildren();
    tapNamed("reset");
    tapNamed("confirm");
    answerAdult(adult_check::lastQuestion().answer());
    EXPECT_EQ(CustomVar::getUserXp(), 0);
    h->key(eng::KEY_BACK);
    h->advance(0.2);
    EXPECT_EQ(starsOnTheMap(), "00");
    EXPECT_EQ(CustomVar::getState(2), 0) << "Budi's game 2 is locked again";

    // Sari's stars and games are as they were.
    h->key(eng::KEY_BACK);
    h->advance(2);
    ASSERT_EQ(screen(), "SceneMenu");
    h->tap(78, 72);
    h->advance(1.5);
    pick(1);
    EXPECT_EQ(starsOnTheMap(), "05");
    EXPECT_EQ(CustomVar::getState(3), 2);
}

TEST_F(Children, TheStartAsksWhoIsPlayingOnlyWhenTheParentsWantItAndPlaysInThatChildsLanguage) {
    struct Case {
        bool ask;
        const char* after;
    } cases[] = {{false, "SceneMenu"}, {true, "SceneSiapaMain"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ask);
        static bool ask;
        ask = c.ask;
        launch(17, [] {
            twoChildren();
            auto& r = eng::Records::instance();
            r.setBoolForKey(keys::kAskWhoPlays, ask);
            // Budi plays in English and has not seen the notice; Sari played last.
            r.setIntegerForKey(Profiles::key(keys::kLanguage, 2), 1);
            r.setBoolForKey(Profiles::key(keys::kFirstRunNotice, 2), true);
            Profiles::pick(1);
        });
        EXPECT_EQ(screen(), c.after);
        if (c.ask) {
            h->shot(support::shotPath("who-is-playing-4x3-id"));
            tapNamed("child2");
            h->advance(1);
            EXPECT_EQ(Profiles::current(), 2);
            EXPECT_EQ(GlobalVar::language, Language::English);
            EXPECT_EQ(screen(), "SceneInfoAwal") << "the notice is still due for Budi";
        }
        h.reset();
        eng::Records::instance().close();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
    }
}

TEST_F(Children, ANewChildFromTheCommandLineTakesTheFamilysEnglishAndSkipsTheNotice) {
    launch(0.1, [] {
        auto& r = eng::Records::instance();
        r.setIntegerForKey(keys::kLanguage, 1);
        r.setBoolForKey(keys::kFirstRunNotice, false);
        GameFlags::forLaunch().profile = "Ananda Pratama";
    });
    h->advance(17);
    GameFlags::forLaunch().profile.clear();
    EXPECT_EQ(Profiles::storedName(Profiles::current()), "Ananda Pratama");
    EXPECT_EQ(Profiles::count(), 2);
    EXPECT_EQ(screen(), "SceneMenu") << "no notice again for the new child";
    EXPECT_EQ(GlobalVar::language, Language::English);
}

// The children's panel and the name field under the harness: text from the system's text input
// (several characters at once, an input method's composition), names refused with the reason,
// kiosk mode asking before every change, and pictures of every new screen at 4:3 and 16:9 in
// both languages.

#include <string>

#include "CornerFixture.h"
#include "app/GlobalVar.h"
#include "app/host/HostPolicy.h"
#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/ui/Label.h"
#include "scenes/parents/ChildrenPanel.h"
#include "scenes/parents/NameEntry.h"
#include "scenes/parents/OnScreenKeyboard.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/shell/SceneSiapaMain.h"

namespace {

using Parents = SceneKhususOrangTua;

class ChildrenPanelTest : public CornerTest {
protected:
    void TearDown() override {
        host_policy::setKiosk(false);
        host_policy::setAdultCheck({});
        CornerTest::TearDown();
    }
    parents::ChildrenPanel* panel() {
        return dynamic_cast<parents::ChildrenPanel*>(layer<Parents>()->extras->overlay());
    }
    void openPanel() {
        start<Parents>(1.5);
        tapOn(layer<Parents>()->extras->profileButton);
        h->advance(0.2);
        ASSERT_NE(panel(), nullptr);
    }
    parents::NameEntry* openEntry() {
        tapOn(h->find("add"));
        h->advance(0.05);
        return panel() ? panel()->entry() : nullptr;
    }
    static void type(const std::string& text) { eng::EventDispatcher::instance().textInput(text); }
    static void compose(const std::string& text) { eng::EventDispatcher::instance().textEditing(text, 0); }
};

}  // namespace

TEST_F(ChildrenPanelTest, TextComesWholeFromTheSystemAndBackspaceTakesOneCharacter) {
    openPanel();
    auto* entry = openEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(eng::Platform::isTextInputOn()) << "text input is on while the field is open";
    // A layout's AltGr letter and an input method's finished word arrive as text, in pieces.
    type("Jos");
    type("\xc3\xa9");  // é
    EXPECT_EQ(entry->typed(), "Jos\xc3\xa9");
    // Letter keys themselves type nothing: their text comes through the text input.
    h->key(eng::KEY_OTHER_BASE + 'x');
    h->key(eng::KEY_SPACE);
    EXPECT_EQ(entry->typed(), "Jos\xc3\xa9");
    h->key(eng::KEY_OTHER_BASE + 8);
    EXPECT_EQ(entry->typed(), "Jos") << "backspace takes the whole é";

    // A composition shows beside the name, is not part of it, and owns backspace and Enter.
    compose("\xe3\x81\x82");  // あ being composed
    EXPECT_EQ(entry->composition(), "\xe3\x81\x82");
    EXPECT_EQ(entry->composing->getString(), "\xe3\x81\x82");
    h->key(eng::KEY_OTHER_BASE + 8);
    h->key(eng::KEY_ENTER);
    EXPECT_EQ(entry->typed(), "Jos");
    EXPECT_EQ(Profiles::count(), 1);
    compose("");
    type("\xe2\x80\xa8\t");                    // a pasted line separator and tab are dropped
    type("\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf");  // أحمد
    EXPECT_EQ(entry->typed(), "Jos\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf");
    h->key(eng::KEY_ENTER);
    h->advance(1.5);
    EXPECT_EQ(Profiles::storedName(2), "Jos\xd8\xa3\xd8\xad\xd9\x85\xd8\xaf");
    EXPECT_FALSE(eng::Platform::isTextInputOn()) << "off again once the field has gone";
}

TEST_F(ChildrenPanelTest, ARefusedNameSaysWhyAndStaysForMending) {
    openPanel();
    auto* entry = openEntry();
    ASSERT_NE(entry, nullptr);
    struct Case {
        std::string typed;
        const char* says;  // part of the message
    } cases[] = {
        {"", "Tulis dulu"},
        {"   ", "Tulis dulu"},
        {"Anak 1", "sudah dipakai"},  // the name the first child is shown under
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        while (!entry->typed().empty()) entry->backspace();
        type(c.typed);
        h->key(eng::KEY_ENTER);
        EXPECT_NE(entry->message->getString().find(c.says), std::string::npos) << entry->message->getString();
        EXPECT_EQ(Profiles::count(), 1);
        EXPECT_EQ(panel()->entry(), entry) << "the field stays open";
    }
    // A long paste stops at 24 characters, whole ones, and says so.
    while (!entry->typed().empty()) entry->backspace();
    std::string longName;
    for (int i = 0; i < 30; ++i) longName += "\xc3\xb1";  // ñ
    type(longName);
    EXPECT_EQ(Profiles::characters(entry->typed()), Profiles::kMaxNameLength);
    EXPECT_EQ(entry->typed().size(), size_t(2 * Profiles::kMaxNameLength));
    EXPECT_NE(entry->message->getString().find("24"), std::string::npos);
    // A megabyte of bytes that are no text types nothing.
    while (!entry->typed().empty()) entry->backspace();
    type(std::string(1 << 20, '\xff'));
    EXPECT_EQ(entry->typed(), "");
    // Back closes the field and adds nobody.
    h->key(eng::KEY_BACK);
    h->advance(0.05);
    EXPECT_EQ(panel()->entry(), nullptr);
    EXPECT_EQ(Profiles::count(), 1);
}

TEST_F(ChildrenPanelTest, InKioskModeEveryChangeWaitsForTheAdult) {
    Profiles::add("Budi", 2);
    host_policy::setKiosk(true);
    int asked = 0;
    bool answer = false;
    host_policy::setAdultCheck([&](std::function<void()> passed, std::function<void()> refused) {
        ++asked;
        (answer ? passed : refused)();
    });
    openPanel();
    struct Case {
        const char* button;
        std::function<bool()> changed;
    } cases[] = {
        {"child2", [] { return Profiles::current() == 2; }},
        {"avatar4", [] { return Profiles::avatar(Profiles::current()) == 4; }},
        {"ask", [] { return eng::Records::instance().getBoolForKey(keys::kAskWhoPlays, false); }},
        {"add", [this] { return panel() && panel()->entry(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        answer = false;
        const int before = asked;
        tapOn(h->find(c.button));
        h->advance(0.05);
        EXPECT_EQ(asked, before + 1);
        EXPECT_FALSE(c.changed());
    }
    // Remove asks once the warning is confirmed, kiosk mode or not.
    host_policy::setKiosk(false);
    tapOn(h->find("remove"));
    const int before = asked;
    tapOn(h->find("confirm"));
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(Profiles::count(), 2);
    // The one child left can only be started again.
    answer = true;
    tapOn(h->find("remove"));
    tapOn(h->find("confirm"));
    EXPECT_EQ(Profiles::count(), 1);
}

TEST_F(ChildrenPanelTest, PicturesOfTheNewScreensAtBothShapesInBothLanguages) {
    struct Shape {
        int w, h;
        const char* name;
    } shapes[] = {{1024, 768, "4x3"}, {1366, 768, "16x9"}};
    for (const auto& shape : shapes) {
        for (Language lang : {Language::Indonesian, Language::English}) {
            const std::string tag = std::string(shape.name) + (lang == Language::English ? "-en" : "-id");
            SCOPED_TRACE(tag);
            eng::Records::instance().setIntegerForKey(keys::kLanguage, int(lang));
            GlobalVar::language = lang;
            if (Profiles::count() == 1) {
                Profiles::rename(1, "Ananda Pratama");
                Profiles::add("Zo\xc3\xab", 2);
                Profiles::add("\xd9\x85\xd8\xad\xd9\x85\xd8\xaf", 3);
                Profiles::add("Jos\xc3\xa9", 4);
            }
            open(shape.w, shape.h);
            openPanel();
            shot("children-" + tag);
            auto* entry = openEntry();
            ASSERT_NE(entry, nullptr);
            type("Zo\xc3\xab");
            shot("name-entry-latin-" + tag);
            tapOn(h->find("key:accents"));
            h->advance(0.05);
            shot("name-entry-accents-" + tag);
            tapOn(h->find("key:arabic"));
            h->advance(0.05);
            compose("\xd9\x85");
            shot("name-entry-arabic-" + tag);
            h->key(eng::KEY_BACK);
            compose("");
            h->key(eng::KEY_BACK);
            h->advance(0.05);
            tapOn(h->find("remove"));
            shot("remove-warning-" + tag);
            tapOn(h->find("cancelWarning"));
            h->advance(0.05);
            tapOn(h->find("reset"));
            shot("reset-warning-" + tag);
            tapOn(h->find("cancelWarning"));
            h->run(SceneSiapaMain::scene());
            h->advance(1);
            shot("who-is-playing-" + tag);
            EXPECT_TRUE(missingAssets().empty());
        }
    }
}

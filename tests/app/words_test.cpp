// The table of words: what a language is, the one rule for a language the table does not have,
// the menu's switch over the table's languages, and a table of a test's own with a third language.

#include <gtest/gtest.h>

#include <string>

#include "app/GlobalVar.h"
#include "app/words/Words.h"
#include "support/ThirdLanguage.h"

namespace {

// Checks the static Words lookups against the built-in two-language table, then against a text
// with a third column from the support header. The table in use is state shared by the tests:
// Words::use swaps it, and the lookups after that answer from the new one. The teardown puts the
// built-in table back, so each test can start by counting on two languages. The test of broken
// tables relies on this too, since it takes the built-in table as the one that must stay.
class WordsTest : public ::testing::Test {
protected:
    void TearDown() override { Words::useBuiltIn(); }
};

// Seven lies past the two built-in rows and also past the third language, which has number 2, so
// it is unknown under both tables.
constexpr auto kUnknown = static_cast<Language>(7);

}  // namespace

TEST_F(WordsTest, EachLanguageIsWhatItsRowSays) {
    struct Case {
        Language language;
        const char* code;
        const char* picture;  // of "SceneMenu/ButtonKartuLebaran.png"
        const char* loose;    // of "Title.png"
        const char* voices;
        const char* setting;  // of "price_promo"
        const char* cards;
    };
    const Case cases[] = {
        {Language::Indonesian, "id", "SceneMenu/ButtonKartuLebaran.png", "Title.png", "sfx/voices_id",
         "price_promo", "Kartu Lebaran"},
        {Language::English, "en", "SceneMenu/EN_ButtonKartuLebaran.png", "EN_Title.png", "sfx/voices_en",
         "price_promo_en", "Eid Cards"},
        // A language the table does not have is the first one, everywhere.
        {kUnknown, "id", "SceneMenu/ButtonKartuLebaran.png", "Title.png", "sfx/voices_id", "price_promo",
         "Kartu Lebaran"},
        {static_cast<Language>(-1), "id", "SceneMenu/ButtonKartuLebaran.png", "Title.png", "sfx/voices_id",
         "price_promo", "Kartu Lebaran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        EXPECT_EQ(Words::code(c.language), c.code);
        EXPECT_EQ(Words::picture("SceneMenu/ButtonKartuLebaran.png", c.language), c.picture);
        EXPECT_EQ(Words::picture("Title.png", c.language), c.loose);
        EXPECT_EQ(Words::voiceFolder(c.language), c.voices);
        EXPECT_EQ(Words::setting("price_promo", c.language), c.setting);
        EXPECT_EQ(Words::text("menu.cards", c.language), c.cards);
        // word() takes no language argument and reads the global one, so the global must be set
        // before the call for the two lookups to agree.
        GlobalVar::language = c.language;
        EXPECT_EQ(word("menu.cards"), c.cards);
    }
    // The prefix goes after the last slash, not the first: both folders stay in front of
    // EN_HeaderStore.png.
    EXPECT_EQ(Words::picture("internal/store/HeaderStore.png", Language::English),
              "internal/store/EN_HeaderStore.png");
    EXPECT_EQ(Words::exitAd(Language::Indonesian), 5);
    EXPECT_EQ(Words::exitAd(Language::English), 6);
}

TEST_F(WordsTest, AStoredNumberMeansItsLanguageOrTheFirst) {
    EXPECT_EQ(Words::count(), 2);
    EXPECT_EQ(Words::of(0), Language::Indonesian);
    EXPECT_EQ(Words::of(1), Language::English);
    // 2 is the first number past the table and -1 the first below it, so a range check on one side
    // only fails here.
    for (int stored : {2, 7, -1, 1 << 30}) EXPECT_EQ(Words::of(stored), Language::Indonesian) << stored;
}

TEST_F(WordsTest, TheSwitchGoesThroughTheTablesLanguages) {
    // Two languages: the same 0/1 flip the menu always made.
    EXPECT_EQ(Words::next(Language::Indonesian), Language::English);
    EXPECT_EQ(Words::next(Language::English), Language::Indonesian);
    // The unknown language is first taken as Indonesian, number 0, and then moved on one, which
    // gives English.
    EXPECT_EQ(Words::next(kUnknown), Language::English) << "an unknown language is the first";
    ASSERT_TRUE(Words::use(support::tsvWithThirdLanguage()));
    EXPECT_EQ(Words::count(), 3);
    EXPECT_EQ(Words::next(Language::Indonesian), Language::English);
    // With three rows the order is 0, 1, 2 and back to 0. A plain 0/1 flip would go from English
    // back to Indonesian and fail here.
    EXPECT_EQ(Words::next(Language::English), support::kThirdLanguage);
    EXPECT_EQ(Words::next(support::kThirdLanguage), Language::Indonesian);
    EXPECT_EQ(Words::of(2), support::kThirdLanguage);
}

TEST_F(WordsTest, AThirdColumnIsAThirdLanguage) {
    ASSERT_TRUE(Words::use(support::tsvWithThirdLanguage()));
    EXPECT_EQ(Words::text("menu.cards", support::kThirdLanguage), "[3] Eid Cards");
    EXPECT_EQ(Words::text("menu.cards", Language::Indonesian), "Kartu Lebaran");
    EXPECT_EQ(Words::code(support::kThirdLanguage), "xx");
    // A fatal check, because the next line dereferences the pointer. find answers null for a key
    // the table lacks, as with voice.nobody below.
    ASSERT_NE(Words::find("voice.true1", support::kThirdLanguage), nullptr);
    EXPECT_EQ(*Words::find("voice.true1", support::kThirdLanguage), "[3] Clever!");
    EXPECT_EQ(Words::find("voice.nobody", support::kThirdLanguage), nullptr);
    // Called here and not left to the teardown, to show that number 2 falls back to the first
    // language once its column is gone.
    Words::useBuiltIn();
    EXPECT_EQ(Words::count(), 2);
    EXPECT_EQ(Words::text("menu.cards", support::kThirdLanguage), "Kartu Lebaran");
}

TEST_F(WordsTest, ABrokenTableIsRefusedAndTheOneInUseStays) {
    const std::string good = support::tsvWithThirdLanguage();
    // Cuts the first occurrence of the line out of the good table. When the line is not there the
    // result is empty, which the loop below tells apart from a real case.
    auto without = [&good](const std::string& line) {
        std::string t = good;
        const size_t at = t.find(line);
        return at == std::string::npos ? std::string() : t.erase(at, line.size());
    };
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        return at == std::string::npos ? std::string() : t.replace(at, from.size(), to);
    };
    // Each case but the empty one is the good table with a single edit, so a refusal can be put
    // down to that edit. The empty cell keeps its tab and leaves four columns, one blank; the
    // missing cell loses the tab too and leaves three.
    const struct {
        const char* what;
        std::string table;
    } cases[] = {
        {"empty", ""},
        {"no header", without("key\tIndonesian\tEnglish\tThird\n")},
        {"a key missing", without("menu.cards\tKartu Lebaran\tEid Cards\t[3] Eid Cards\n")},
        {"an unknown key", good + "menu.kards\ta\tb\tc\n"},
        {"a key twice", good + "menu.cards\ta\tb\tc\n"},
        {"an empty cell", replaced("\t[3] Eid Cards\n", "\t\n")},
        {"a cell missing", replaced("\t[3] Eid Cards\n", "\n")},
        {"an unknown fact", good + "@colour\tred\tblue\tgreen\n"},
        {"a language without a voice folder",
         without("@voices\tsfx/voices_id\tsfx/voices_en\tsfx/voices_en\n")},
    };
    for (const auto& c : cases) {
        // An empty table is refused as well, so an edit that found nothing to change would look
        // like a pass. Only the case named "empty" may have no text.
        ASSERT_FALSE(c.table.empty() && std::string(c.what) != "empty")
            << c.what << ": the fixture did not apply";
        EXPECT_FALSE(Words::use(c.table)) << c.what;
        // The edited tables come from one with three languages, so a count of 3 would mean a
        // refused table had been partly taken over.
        EXPECT_EQ(Words::count(), 2) << c.what;
        EXPECT_EQ(Words::text("menu.cards", Language::English), "Eid Cards") << c.what;
    }
}

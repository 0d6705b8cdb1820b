// Where cards go and what they are called: names a person can read and a file system takes, the
// folders a parent is offered, and the count of cards kept in the records alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cards/CardStore.h"
#include "eng/core/Files.h"
#include "eng/storage/Records.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so day(2027, 1, 3) holds 127, 0 and 3.
std::tm day(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    return t;
}

class CardStore : public ::testing::Test {
protected:
    void SetUp() override {
        const char* was = std::getenv("HOME");
        oldHome = was ? was : "";
        ::setenv("HOME", home.c_str(), 1);
        // One of these inherited from the machine could move a folder away from home, and the
        // exact paths expected below would no longer hold.
        for (const char* v : {"XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"})
            ::unsetenv(v);
        eng::Records::instance().open((fs::path(scratch.path) / "data").string());
    }
    void TearDown() override {
        // The set-up folder is kept outside the fixture, so without this the next test would start
        // with one folder more on offer.
        card_store::setSetUpFolder("");
        eng::Records::instance().close();
        ::setenv("HOME", oldHome.c_str(), 1);
    }
    // scratch stands before home because members are initialised in the order they are declared,
    // and home is built from scratch.path.
    support::ScratchDir scratch{"card-store"};
    fs::path home = fs::path(scratch.path) / "home";
    std::string oldHome;
};

}  // namespace

TEST_F(CardStore, NamesSayTheGreetingAndTheDay) {
    struct Case {
        const char* greeting;
        const char* stem;
    };
    // Words come out capitalised and joined by single dashes, with the date behind them; a
    // greeting that leaves nothing usable becomes Kartu. The last row is cut between words: the
    // part kept is 40 characters, and "-Good" would make it 45.
    const Case cases[] = {
        {"Eid mubarak", "Eid-Mubarak-2027-01-03"},
        {"Subhan Allah ", "Subhan-Allah-2027-01-03"},             // its trailing blank
        {"As - salamu alaykum", "As-Salamu-Alaykum-2027-01-03"},  // a lone dash
        {"Eid Milad Sa'eed", "Eid-Milad-Saeed-2027-01-03"},       // one word with its apostrophe
        {"../../etc/passwd", "Etc-Passwd-2027-01-03"},            // never a folder
        {"", "Kartu-2027-01-03"},
        {"عيد مبارك", "Kartu-2027-01-03"},
        {"Bismi Allahi alrrahmani alrraheemi and a good deal more",
         "Bismi-Allahi-Alrrahmani-Alrraheemi-And-A-2027-01-03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(card_store::stem(c.greeting, day(2027, 1, 3)), c.stem) << c.greeting;
    EXPECT_EQ(card_store::fileName("Eid-Mubarak-2027-01-03", 1), "Eid-Mubarak-2027-01-03.png");
    EXPECT_EQ(card_store::fileName("Eid-Mubarak-2027-01-03", 3), "Eid-Mubarak-2027-01-03-3.png");
}

TEST_F(CardStore, AClaimNeverTakesANameInUse) {
    const fs::path folder = fs::path(scratch.path) / "cards";
    fs::create_directories(folder);
    const std::string first = card_store::claimName(folder.string(), "Eid mubarak");
    // Nothing is written between the two calls, so the first claim must itself hold the name, or
    // both would get the same one.
    const std::string second = card_store::claimName(folder.string(), "Eid mubarak");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.ends_with("-2.png")) << second;
    EXPECT_TRUE(card_store::claimName((folder / "missing").string(), "Eid mubarak").empty());
}

TEST_F(CardStore, TheFoldersOfferedAndTheChoiceGoRound) {
    card_store::setSetUpFolder("~/Kelas/Kartu/");
    const auto all = card_store::folders();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (home / "Kelas/Kartu").string());
    EXPECT_EQ(all[1], (home / "Pictures/Kelvara").string());
    EXPECT_EQ(all[2], (home / "Documents/Kelvara").string());
    EXPECT_EQ(all[3], (home / "Desktop/Kelvara").string());
    EXPECT_EQ(card_store::folder(), all[0]);
    // The walk starts from index 0: with four folders it gives 1, 2, 3 and then 4 % 4 = 0, back at
    // the first.
    for (size_t i = 1; i <= all.size(); ++i) EXPECT_EQ(card_store::chooseNextFolder(), all[i % all.size()]);
    // A choice beyond the list (a set-up folder taken away since) falls back to the first.
    eng::Records::instance().setIntegerForKey("cardFolder", 3);
    card_store::setSetUpFolder("");
    EXPECT_EQ(card_store::folder(), (home / "Pictures/Kelvara").string());
    EXPECT_EQ(card_store::shown(card_store::folder()), "~/Pictures/Kelvara");
    const std::string deep = "/srv/a-very-long-folder-name/that/goes/on/and/on/for/a/while/Kelvara";
    // Whole folder names go from the left: what is kept is 43 characters with the dots, and the
    // next name would bring it to 67.
    EXPECT_EQ(card_store::shown(deep), ".../that/goes/on/and/on/for/a/while/Kelvara");  // 44 at most
}

TEST_F(CardStore, TheCountIsTheRecordsOwn) {
    EXPECT_EQ(card_store::takeNumber(), 1);
    EXPECT_EQ(card_store::takeNumber(), 2);
    // takeNumber returns the stored number and stores one more, so 9 comes back and 10 is left for
    // the next card.
    eng::Records::instance().setIntegerForKey("photoCounter", 9);
    EXPECT_EQ(card_store::takeNumber(), 9);
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("photoCounter", 0), 10);
}

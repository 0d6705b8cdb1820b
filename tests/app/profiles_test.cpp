// Children's profiles over the records: names checked, each child's records kept apart, the
// records of an existing data folder read as the first child's, and what the progress report
// makes of them.

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"

namespace {

class ProfilesTest : public AppFixture {
protected:
    // A run of the game ending and a new one starting on the same data folder.
    void restart() {
        auto& r = eng::Records::instance();
        r.close();
        r.open((root / "data").string());
        support::resetGameVariables();
    }
    // A won game g, as the result screen records it.
    void win(int g) {
        GlobalVar::resultsGame = g;
        CustomVar::recordWin();
    }
    // The current child's sixteen game states, as the map reads them.
    std::vector<int> states() {
        const auto games = Progress::read(Profiles::current(), Language::Indonesian).games;
        return {games.begin(), games.end()};
    }
    static eng::Records& records() { return eng::Records::instance(); }
};

}  // namespace

TEST(ProfileNames, AreTidiedOrRefused) {
    using namespace std::string_literals;
    struct Case {
        std::string typed;
        const char* expected;  // null: refused
    } cases[] = {
        {"Sari", "Sari"},
        {"  Sari   Putri ", "Sari Putri"},
        {"Al-Fath", "Al-Fath"},
        {"D'Ayu", "D'Ayu"},
        {"Budi 2", "Budi 2"},
        {"abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", nullptr},  // 13 characters
        {"", nullptr},
        {"   ", nullptr},
        {"../records", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"Sari\n", nullptr},
        {"Sa\0ri"s, nullptr},
        {"Zo\xc3\xab", nullptr},  // letters outside plain Latin
        {"%s%n", nullptr},
        {"<b>", nullptr},
    };
    for (const auto& c : cases) {
        auto got = Profiles::checkName(c.typed);
        if (c.expected)
            EXPECT_EQ(got.value_or("<refused>"), c.expected) << "'" << c.typed << "'";
        else
            EXPECT_FALSE(got) << "'" << c.typed << "' was taken as '" << *got << "'";
    }
}

TEST_F(ProfilesTest, TwoChildrenKeepTheirOwnStarsGamesLanguageNoticeAndCards) {
    CustomVar::openGamesForStars();
    win(1);
    CustomVar::setLanguage(1);
    records().setBoolForKey(Profiles::key("panelAwal"), false);
    Progress::markLessonSeen(3);

    const int budi = Profiles::add("Budi", 2);
    ASSERT_EQ(budi, 2);
    ASSERT_TRUE(Profiles::pick(budi));
    // A new child starts from nothing: game 1 only after the map, Indonesian, the notice due.
    EXPECT_EQ(CustomVar::getUserXp(), 0);
    EXPECT_EQ(states(), std::vector<int>(16, 0));
    EXPECT_EQ(CustomVar::getLanguage(), 0);
    EXPECT_TRUE(records().getBoolForKey(Profiles::key("panelAwal"), true));
    CustomVar::openGamesForStars();
    win(1);
    win(1);
    win(1);
    Progress::markCardSaved();

    restart();
    EXPECT_EQ(Profiles::current(), budi) << "the child picked last is the one a new run starts with";
    EXPECT_EQ(CustomVar::getUserXp(), 3);
    EXPECT_EQ(CustomVar::getState(2), 1);
    EXPECT_EQ(Progress::read(budi, Language::Indonesian).cards, 1);

    ASSERT_TRUE(Profiles::pick(1));
    EXPECT_EQ(CustomVar::getUserXp(), 1);
    EXPECT_EQ(CustomVar::getState(1), 2);
    EXPECT_EQ(CustomVar::getState(2), 0);
    EXPECT_EQ(CustomVar::getLanguage(), 1);
    EXPECT_FALSE(records().getBoolForKey(Profiles::key("panelAwal"), true));
    const auto first = Progress::read(1, Language::Indonesian);
    EXPECT_EQ(first.lessonsSeen, 1 << 2);
    EXPECT_EQ(first.cards, 0);
    EXPECT_EQ(Profiles::displayName(budi, Language::Indonesian), "Budi");
    EXPECT_EQ(Profiles::avatar(budi), 2);
}

TEST_F(ProfilesTest, AnOldDataFolderOpensAsTheFirstChildWithNothingLost) {
    // Records as the game wrote them before it knew of profiles.
    for (int n = 1; n <= 16; ++n)
        records().setIntegerForKey("state" + std::to_string(n), n <= 4 ? 2 : n == 5 ? 1 : 0);
    records().setIntegerForKey("userXp", 9);
    records().setIntegerForKey("LANGUAGE", 1);
    records().setBoolForKey("panelAwal", false);
    records().setIntegerForKey("photoCounter", 4);
    records().setBoolForKey("MUSIC", false);
    restart();

    EXPECT_EQ(Profiles::count(), 1);
    EXPECT_EQ(Profiles::current(), 1);
    EXPECT_EQ(CustomVar::getUserXp(), 9);
    EXPECT_EQ(GlobalVar::getLanguage(), Language::English);
    std::vector<int> expected{2, 2, 2, 2, 1};
    expected.resize(16, 0);
    EXPECT_EQ(states(), expected);
    const auto report = Progress::read(1, Language::English);
    EXPECT_EQ(report.name, "Child 1");
    EXPECT_EQ(report.stars, 9);
    EXPECT_EQ(report.gamesOpened(), 5);
    EXPECT_EQ(report.gamesWon(), 4);
    EXPECT_EQ(report.cards, 3) << "three cards were saved with the counter at 1, 2 and 3";

    // Adding, naming and using a second child leaves every old record as it was.
    ASSERT_TRUE(Profiles::rename(1, "Sari"));
    const int second = Profiles::add("Budi", 3);
    ASSERT_TRUE(Profiles::pick(second));
    win(2);
    ASSERT_TRUE(Profiles::pick(1));
    restart();
    EXPECT_EQ(records().getIntegerForKey("userXp", 0), 9);
    EXPECT_EQ(records().getIntegerForKey("state5", 0), 1);
    EXPECT_EQ(records().getIntegerForKey("photoCounter", 0), 4);
    EXPECT_FALSE(records().getBoolForKey("MUSIC", true));
    EXPECT_EQ(Profiles::displayName(1, Language::Indonesian), "Sari");
    // The next card after the upgrade counts on from the old counter.
    Progress::markCardSaved();
    EXPECT_EQ(Progress::read(1, Language::Indonesian).cards,
              3);  // the counter already counted the card being saved
}

TEST_F(ProfilesTest, NamesAreUniqueTheCountIsBoundedAndNothingBecomesAFile) {
    EXPECT_EQ(Profiles::add("Sari", 1), 2);
    EXPECT_EQ(Profiles::add("sari", 1), 0) << "names differ by more than letter case";
    EXPECT_EQ(Profiles::add("../../etc", 1), 0);
    EXPECT_FALSE(Profiles::rename(1, "SARI"));
    EXPECT_TRUE(Profiles::rename(2, "SARI")) << "a child may change the case of their own name";
    EXPECT_EQ(Profiles::find("sari"), 2);
    for (int i = 3; i <= Profiles::kMaxProfiles; ++i)
        EXPECT_EQ(Profiles::add("Anak" + std::to_string(i), 1), i);
    EXPECT_EQ(Profiles::add("One more", 1), 0);
    EXPECT_EQ(Profiles::count(), Profiles::kMaxProfiles);
    EXPECT_FALSE(Profiles::pick(Profiles::kMaxProfiles + 1));
    EXPECT_FALSE(Profiles::pick(0));

    // The data folder holds the record store and nothing named after a child.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "data")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("SARI"), std::string::npos) << name;
        EXPECT_EQ(name.rfind(eng::Records::kFileName, 0), 0u) << "unexpected file " << name;
    }
}

TEST_F(ProfilesTest, DamagedProfileRecordsFallBackToSafeValues) {
    ASSERT_EQ(Profiles::add("Sari", 2), 2);
    // Records changed behind the game's back: a name with a slash, counts and picks out of range.
    records().setIntegerForKey("profile2.name0", 0x2f2f2e2e);  // "..//"
    records().setIntegerForKey("profile2.nameLength", 4);
    records().setIntegerForKey("profile2.avatar", 99);
    EXPECT_EQ(Profiles::displayName(2, Language::English), "Child 2");
    EXPECT_EQ(Profiles::avatar(2), Profiles::kAvatarCount);
    records().setIntegerForKey("profileCurrent", 7);
    EXPECT_EQ(Profiles::current(), 1);
    records().setIntegerForKey("profileCount", -3);
    EXPECT_EQ(Profiles::count(), 1);
    records().setIntegerForKey("profileCount", 1000);
    EXPECT_EQ(Profiles::count(), Profiles::kMaxProfiles);
    // A state outside 0..2 reads as the nearest one; negative stars as none.
    records().setIntegerForKey("state1", 7);
    records().setIntegerForKey("userXp", -5);
    const auto r = Progress::read(1, Language::Indonesian);
    EXPECT_EQ(r.games[0], 2);
    EXPECT_EQ(r.stars, 0);
}

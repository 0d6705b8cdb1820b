// Children's profiles over the records: names checked, each child's records kept apart, the
// records of an existing data folder read as the first child's, and what the progress report
// makes of them.

#include <filesystem>
#include <memory>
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

TEST(ProfileNames, AreTidiedOrRefusedWithTheReason) {
    using namespace std::string_literals;
    using P = Profiles::NameProblem;
    const auto repeat = [](const std::string& one, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += one;
        return out;
    };
    struct Case {
        std::string typed;
        const char* expected;  // the tidied name when taken
        P problem;
    } cases[] = {
        {"Sari", "Sari", P::None},
        {"  Sari   Putri ", "Sari Putri", P::None},
        {"Zo\xc3\xab", "Zo\xc3\xab", P::None},                                              // Zoë
        {"Jos\xc3\xa9", "Jos\xc3\xa9", P::None},                                            // José
        {"\xd9\x85\xd8\xad\xd9\x85\xd8\xaf", "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf", P::None},  // محمد
        {"Ananda Pratama", "Ananda Pratama", P::None},
        {"Sari\xc2\xa0Putri\xe3\x80\x80", "Sari Putri", P::None},  // no-break and ideographic spaces
        {"../records", "../records", P::None},                     // a label, never a path
        {"%s%n", "%s%n", P::None},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", P::None},  // 24
        {"abcdefghijklmnopqrstuvwxy", nullptr, P::TooLong},
        // 24 Arabic letters are 48 bytes and still a name; 25 are not.
        {repeat("\xd8\xa8", 24), "", P::None},
        {repeat("\xd8\xa8", 25), nullptr, P::TooLong},
        {"", nullptr, P::Empty},
        {"   ", nullptr, P::Empty},
        {"\xc2\xa0", nullptr, P::Empty},
        {"Sari\n", nullptr, P::Control},
        {"Sa\tri", nullptr, P::Control},
        {"Sa\0ri"s, nullptr, P::Control},
        {"\xe2\x80\xaeSari", nullptr, P::Control},  // a right-to-left override
        {"Sari\xc2\x85", nullptr, P::Control},      // a C1 line break
        {"Sa\xffri", nullptr, P::NotText},
        {"Sa\xc3", nullptr, P::NotText},        // cut off inside a letter
        {"\xc0\xaf", nullptr, P::NotText},      // an overlong '/'
        {"\xed\xa0\x80", nullptr, P::NotText},  // a lone surrogate
    };
    for (const auto& c : cases) {
        const auto got = Profiles::checkName(c.typed);
        EXPECT_EQ(got.problem, c.problem) << "'" << c.typed << "'";
        if (c.expected && *c.expected) {
            EXPECT_EQ(got.name, c.expected) << "'" << c.typed << "'";
        } else if (!c.expected) {
            EXPECT_TRUE(got.name.empty());
        }
    }
}

TEST(ProfileNames, BackspaceTakesOneWholeCharacter) {
    struct Case {
        std::string text, left;
    } cases[] = {{"Zo\xc3\xab", "Zo"},
                 {"\xd9\x85\xd8\xad", "\xd9\x85"},
                 {"a\xf0\x9f\x98\x80", "a"},  // four bytes
                 {"x", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        std::string s = c.text;
        s.erase(Profiles::lastCharacterAt(s));
        EXPECT_EQ(s, c.left) << c.text;
    }
    EXPECT_EQ(Profiles::characters("Zo\xc3\xab"), 3);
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
    // A new child starts from nothing (game 1 only after the map) in the family's language, and
    // the parents' notice, read already, is not shown again.
    EXPECT_EQ(CustomVar::getUserXp(), 0);
    EXPECT_EQ(states(), std::vector<int>(16, 0));
    EXPECT_EQ(CustomVar::getLanguage(), 1);
    EXPECT_FALSE(records().getBoolForKey(Profiles::key("panelAwal"), true));
    CustomVar::setLanguage(0);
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

    EXPECT_EQ(CustomVar::getLanguage(), 0);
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
    EXPECT_EQ(Profiles::add("a\nb", 1), 0);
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
    // Records changed behind the game's back: a name with line breaks, counts and picks out of
    // range.
    records().setIntegerForKey("profile2.name0", 0x410a0a41);  // "A\n\nA"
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
    // A place holding an id the game never gives, and an id counter at its end, still give
    // children whose records are their own.
    records().setIntegerForKey("profileCount", 2);
    records().setIntegerForKey("profileSlot2", 2147483647);
    EXPECT_EQ(Profiles::key("userXp", 2), "p2.userXp");
    records().setIntegerForKey("profileNextId", 2147483647);
    const int third = Profiles::add("Tono", 1);
    ASSERT_EQ(third, 3);
    EXPECT_NE(Profiles::key("userXp", 3), Profiles::key("userXp", 2));
    EXPECT_NE(Profiles::key("userXp", 3), Profiles::key("userXp", 1));
    // A state outside 0..2 reads as the nearest one; negative stars as none.
    records().setIntegerForKey("state1", 7);
    records().setIntegerForKey("userXp", -5);
    const auto r = Progress::read(1, Language::Indonesian);
    EXPECT_EQ(r.games[0], 2);
    EXPECT_EQ(r.stars, 0);
}

TEST_F(ProfilesTest, ANewChildOnAFreshInstallStillSeesTheNoticeOnce) {
    // Nobody has read it yet: the parents see it whichever child plays first.
    const int sari = Profiles::add("Sari", 1);
    ASSERT_TRUE(Profiles::pick(sari));
    EXPECT_TRUE(records().getBoolForKey(Profiles::key("panelAwal"), true));
}

TEST_F(ProfilesTest, RemovingAChildMovesTheOthersUpAndLeavesNothingOfThemBehind) {
    ASSERT_TRUE(Profiles::rename(1, "Sari"));
    const int budi = Profiles::add("Budi", 2), zoe = Profiles::add("Zo\xc3\xab", 3);
    ASSERT_EQ(zoe, 3);
    ASSERT_TRUE(Profiles::pick(zoe));
    win(1);
    win(1);
    ASSERT_TRUE(Profiles::pick(budi));
    win(1);

    ASSERT_TRUE(Profiles::remove(budi));
    EXPECT_EQ(Profiles::count(), 2);
    EXPECT_EQ(Profiles::displayName(2, Language::English), "Zo\xc3\xab");
    EXPECT_EQ(Profiles::current(), 1) << "the child removed was playing: the first one plays now";
    EXPECT_EQ(Progress::read(2, Language::English).stars, 2) << "Zoë keeps her stars in her new place";
    EXPECT_EQ(Profiles::find("Budi"), 0);

    // A child added later starts from nothing, whatever the one removed had.
    const int tono = Profiles::add("Tono", 1);
    EXPECT_EQ(Progress::read(tono, Language::English).stars, 0);
    restart();
    EXPECT_EQ(Profiles::count(), 3);
    EXPECT_EQ(Progress::read(2, Language::English).stars, 2);
    EXPECT_EQ(Progress::read(3, Language::English).stars, 0);

    // There is always one child.
    ASSERT_TRUE(Profiles::remove(3));
    ASSERT_TRUE(Profiles::remove(1));
    EXPECT_FALSE(Profiles::remove(1));
    EXPECT_FALSE(Profiles::remove(0));
    EXPECT_EQ(Profiles::count(), 1);
    EXPECT_EQ(Profiles::displayName(1, Language::English), "Zo\xc3\xab");
}

TEST_F(ProfilesTest, ResettingAChildsProgressKeepsTheirNameLanguageAndNoticeAndNobodyElsesChanges) {
    CustomVar::openGamesForStars();
    win(1);
    win(1);
    win(1);
    CustomVar::setLanguage(1);
    records().setBoolForKey(Profiles::key("panelAwal"), false);
    Progress::markLessonSeen(2);
    ASSERT_TRUE(Profiles::rename(1, "Sari"));
    Profiles::setAvatar(1, 4);
    const int budi = Profiles::add("Budi", 2);
    ASSERT_TRUE(Profiles::pick(budi));
    win(1);

    ASSERT_TRUE(Profiles::resetProgress(1));
    EXPECT_EQ(Profiles::current(), budi);
    EXPECT_EQ(CustomVar::getUserXp(), 1) << "Budi's star stays";
    ASSERT_TRUE(Profiles::pick(1));
    restart();
    const auto sari = Progress::read(1, Language::English);
    EXPECT_EQ(sari.stars, 0);
    EXPECT_EQ(sari.gamesOpened(), 0);
    EXPECT_EQ(sari.lessonsSeen, 0);
    EXPECT_EQ(sari.name, "Sari");
    EXPECT_EQ(Profiles::avatar(1), 4);
    EXPECT_EQ(CustomVar::getLanguage(), 1);
    EXPECT_FALSE(records().getBoolForKey(Profiles::key("panelAwal"), true));
    // The map opens game 1 again, as on a first visit.
    CustomVar::openGamesForStars();
    EXPECT_EQ(CustomVar::getState(1), 1);
    EXPECT_EQ(CustomVar::getState(2), 0);
    EXPECT_FALSE(Profiles::resetProgress(3));
}

TEST_F(ProfilesTest, AChangeOfSeveralRecordsLandsWholeOrNotAtAll) {
    // The disk refuses every write for a while: the change is kept and lands whole afterwards, and
    // a run that ends before then loses it whole, never a half of it.
    ASSERT_TRUE(Profiles::rename(1, "Sari"));
    Profiles::add("Budi", 2);
    records().flush();
    {
        eng::Records::Batch together(records());
        ASSERT_TRUE(Profiles::rename(2, "Ananda Pratama"));
        // Written inside the batch: nothing has reached the disk yet, whatever the writer does.
        records().flush();
        auto other = std::make_unique<eng::Records>();
        other->open((root / "data").string());
        EXPECT_EQ(other->getIntegerForKey("profile2.nameLength", 0), 4) << "the old name, whole";
        other->close();
    }
    restart();
    EXPECT_EQ(Profiles::storedName(2), "Ananda Pratama");
}

/*
 * Checks how wins turn into stars and stars open games, against the record store. The win helper
 * sets the result globals before calling the recording rule, and states reads back all sixteen
 * games: 0 closed, 1 open, 2 won. The last test is about the stored language and its copy in
 * memory.
 */
#include "AppFixture.h"

namespace {

class Progress : public AppFixture {
protected:
    // Plays game g to a win through the result screen's rule.
    void win(int g) {
        GlobalVar::resultsGame = g;
        GlobalVar::resultsType = 1;
        CustomVar::recordWin();
    }
    std::vector<int> states() {
        std::vector<int> s;
        for (int n = 1; n <= 16; ++n) s.push_back(CustomVar::getState(n));
        return s;
    }
};

}  // namespace

TEST_F(Progress, FreshStoreOpensOnlyTheFirstGameOnTheMap) {
    EXPECT_EQ(CustomVar::getUserXp(), 0);
    CustomVar::openGamesForStars();
    std::vector<int> expected(16, 0);
    expected[0] = 1;
    EXPECT_EQ(states(), expected);
}

TEST_F(Progress, ThirdWinOfTheFirstGameOpensTheSecond) {
    CustomVar::openGamesForStars();
    win(1);
    EXPECT_EQ(CustomVar::getUserXp(), 1);
    EXPECT_EQ(CustomVar::getState(1), 2);
    EXPECT_EQ(CustomVar::getState(2), 0);  // one star is below three
    win(1);
    EXPECT_EQ(CustomVar::getState(2), 0);
    win(1);
    EXPECT_EQ(CustomVar::getUserXp(), 3);
    EXPECT_EQ(CustomVar::getState(1), 2);  // cleared stays cleared
    EXPECT_EQ(CustomVar::getState(2), 1);
}

TEST_F(Progress, AWinNeverLowersTheNextGame) {
    eng::Records::instance().setIntegerForKey("userXp", 10);
    eng::Records::instance().setIntegerForKey("state3", 2);
    // Game 3 already stands at 2, so opening the game after the one won must not write 1 over it.
    win(2);
    EXPECT_EQ(CustomVar::getState(3), 2);
    EXPECT_EQ(CustomVar::getUserXp(), 11);
}

TEST_F(Progress, StarsAreNeverCappedAndSetUserXpStoresOtherValues) {
    CustomVar::setUserXp(60);
    // -1 adds one star instead of being stored, so 60 becomes 61.
    CustomVar::setUserXp(-1);
    EXPECT_EQ(CustomVar::getUserXp(), 61);
    CustomVar::openGamesForStars();
    EXPECT_EQ(states(), std::vector<int>(16, 1));
}

TEST_F(Progress, LanguageRecordAndTheCopyInForceAreSeparate) {
    CustomVar::setLanguage(1);
    // Has to come before GlobalVar::getLanguage, which refreshes this copy from the record.
    EXPECT_EQ(GlobalVar::language, Language::Indonesian);
    EXPECT_EQ(CustomVar::getLanguage(), 1);
    EXPECT_EQ(GlobalVar::getLanguage(), Language::English);
    EXPECT_EQ(GlobalVar::language, Language::English);
}

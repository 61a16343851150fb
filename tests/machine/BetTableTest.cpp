// The catalogue's bet tables and the player's bet rules on them.
#include <gtest/gtest.h>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "machine/catalog/SceneType.h"

namespace {

// Bet tables as a login reply fills them, and an ordinary venue of 20 lines.
class BetTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two tables run in parallel: the bet at an index opens at the level held at the same
        // index. Level 40 is past the last entry, 30, so all five bets are open and the highest
        // index is 4.
        SceneType::betArray = {100, 200, 500, 1000, 2000};
        SceneType::betUnlock = {1, 5, 10, 20, 30};
        SceneType::setCurrentIndex(0);
        UserData::level = 40;
        UserData::betId = 0;
    }
    void TearDown() override {
        // The tables and the venue index are static, so they are cleared for whichever test runs
        // next.
        SceneType::betArray.clear();
        SceneType::betUnlock.clear();
        SceneType::setCurrentIndex(0);
    }
};

TEST_F(BetTableTest, MaxBetIdFollowsTheUnlockLevels) {
    SceneType::betArray = {100, 200, 500};
    SceneType::betUnlock = {1, 5, 10};
    // The result is the highest index whose unlock level has been reached: level 9 gives 1 and
    // level 10 gives 2. Level 0 is below even the first entry and still gives 0.
    const struct { int level; int maxId; } cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {99, 2}};
    for (const auto& c : cases) EXPECT_EQ(SceneType::getMaxBetId(c.level), c.maxId) << "level " << c.level;
    EXPECT_EQ(SceneType::getMaxBet(12), 500);
    // An index outside the table, on either side, reports level 9999, while an outside bet index
    // falls back to the first bet, 100.
    EXPECT_EQ(SceneType::getBetUnlockLevel(3), 9999);
    EXPECT_EQ(SceneType::getBetUnlockLevel(-1), 9999);
    EXPECT_EQ(SceneType::getBets(7), 100);
}

TEST_F(BetTableTest, EmptyTablesGiveIndexAndBetZero) {
    SceneType::betArray.clear();
    SceneType::betUnlock.clear();
    // Index 0 is returned although no entry exists there, so the bet lookup has to answer 0 for
    // it.
    EXPECT_EQ(SceneType::getMaxBetId(50), 0);
    EXPECT_EQ(SceneType::getBets(0), 0);
    EXPECT_EQ(SceneType::getMaxBet(50), 0);
}

TEST_F(BetTableTest, TournamentVenueUsesItsOwnRow) {
    SceneType::setCurrentIndex(1001);
    EXPECT_EQ(SceneType::getBets(2), 5000);
    // Indices 4 and -1 lie outside this venue's row and both give 1000.
    EXPECT_EQ(SceneType::getBets(4), 1000);
    EXPECT_EQ(SceneType::getBets(-1), 1000);
    // Level 0 already reaches index 3 here, so the unlock levels play no part in this venue.
    EXPECT_EQ(SceneType::getMaxBetId(0), 3);
    EXPECT_EQ(SceneType::getMaxBet(0), 10000);
    SceneType::setCurrentIndex(1000);
    EXPECT_EQ(SceneType::getMaxBet(0), 1000);
}

TEST_F(BetTableTest, AddAndSubBetWrapAroundTheMaximum) {
    ASSERT_EQ(SceneType::getMaxBetId(UserData::level), 4);
    // Starts at the top index so that one step up wraps to 0 and one step down wraps back to 4.
    // The total follows the bet over 20 lines: 100 * 20 = 2000, then 2000 * 20 = 40000.
    UserData::betId = 4;
    UserData::addBet();
    EXPECT_EQ(UserData::betId, 0);
    EXPECT_EQ(UserData::bets, 100);
    EXPECT_EQ(UserData::totalBet, 100 * 20);
    UserData::subBet();
    EXPECT_EQ(UserData::betId, 4);
    EXPECT_EQ(UserData::totalBet, 2000 * 20);
    UserData::subBet();
    EXPECT_EQ(UserData::betId, 3);
}

TEST_F(BetTableTest, CheckBetIdFallsBackToTheMaximum) {
    UserData::level = 12;  // maximum bet index 2
    // With 2 as the maximum, -1 and 7 are out of range and become 2, while 1 and 0 are kept.
    const struct { int stored; int expected; } cases[] = {{-1, 2}, {7, 2}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        LocalData::getInstance().betId = c.stored;
        UserData::checkBetId();
        EXPECT_EQ(UserData::betId, c.expected) << "stored " << c.stored;
    }
    // A tournament venue ignores the stored bet.
    SceneType::setCurrentIndex(1000);
    // 0 would be kept in an ordinary venue, so the 3 below shows that the stored value was not
    // used.
    LocalData::getInstance().betId = 0;
    UserData::checkBetId();
    EXPECT_EQ(UserData::betId, 3);
}

}  // namespace

// The reply check on spoilt replies as they reach the client: the real spin handler against the test
// server, which damages one reply in each way a client must survive; the decoded reply is fitted,
// logged once and classified.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "net/handlers/SpinHandler.h"
#include "testserver/Scenario.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Damage;
using gamecmd::dao::SpinResponse;

class ReplyCheckServerTest : public gamecmd::GameCommandsTest {
protected:
    void TearDown() override {
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    // Spins once in the venue with the reply damaged; the decoded reply, or a failed assertion.
    void spin(int venue, Damage kind) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        server.scenario().clear();
        // Free spins or a bonus left by an earlier spin would change what the next one brings.
        server.withState([](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            a->freeSpins.clear();
            a->bonus.reset();
        });
        ASSERT_TRUE(server.scenario().damage(venue == 9 ? "game/ninja" : "game/spin", 0, kind));
        ASSERT_EQ(run([](auto cb) { return SpinHandler::send(cb, nullptr); }).status, 0);
        ASSERT_TRUE(NetworkData::spinResponse);
        gamecmd::errorLines();
    }
};

// The reply a venue may show: its layout's shape, its own symbols, lines it plays.
::testing::AssertionResult fits(const SpinResponse& r, const SceneType& venue) {
    const SlotType& layout = *venue.slotType;
    if (static_cast<int>(r.slot.size()) != layout.reelCount) return ::testing::AssertionFailure() << r.slot.size() << " reels";
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        const auto& column = r.slot[static_cast<std::size_t>(reel)];
        if (static_cast<int>(column.size()) != layout.rowsPerReel[static_cast<std::size_t>(reel)]) {
            return ::testing::AssertionFailure() << "reel " << reel << " has " << column.size() << " rows";
        }
        for (const int s : column) {
            const bool own = LineWinEntry::cardTable(venue) ? s >= 0 && s < 52
                                                            : (s >= 0 && s < venue.normalItemCount) ||
                                                                  (s >= 10 && s < 10 + venue.specialItemCount);
            if (!own) return ::testing::AssertionFailure() << "symbol " << s << " on reel " << reel;
        }
    }
    for (const auto& e : r.lineWinInfo) {
        if (e.size() < LineWinEntry::minValues(venue) || e[0] < 0 || e[0] >= venue.lines) {
            return ::testing::AssertionFailure() << "a line entry of " << e.size() << " values for line " << e[0];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ReplyCheckServerTest, ADamagedReplyIsFittedAndLoggedOnceAndKeepsItsBalances) {
    const struct Case {
        Damage kind;
        int venue;
        std::string logged;  // part of the one error; empty: nothing to fit, nothing logged
    } cases[] = {
        {Damage::MissingColumn, 0, "reel 4 missing, filled"},
        {Damage::ShortColumn, 4, "reel 0 with 2 of its 3 rows, filled"},
        {Damage::ForeignSymbol, 2, "reel 0 row 0 symbol 15 not the venue's, replaced"},
        {Damage::ForeignSymbol, 3, "reel 0 row 0 symbol 14 not the venue's, replaced"},
        {Damage::ForeignSymbol, 6, "reel 0 row 0 symbol 52 not the venue's, replaced"},
        {Damage::LineOutOfTable, 0, "line entry 0 line 20 not below 20, dropped"},
        {Damage::LineOutOfTable, 6, "line entry 0 line 20 not below 20, dropped"},
        {Damage::MissingColumn, 9, "reel 4 missing, filled"},
        {Damage::JackpotWithoutLines, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(testserver::damageName(c.kind)) + " in venue " + std::to_string(c.venue));
        spin(c.venue, c.kind);
        if (HasFatalFailure()) return;
        const SceneType& venue = *SceneType::_currentPtr;
        SpinResponse& r = *NetworkData::spinResponse;
        const SpinResponse came = r;
        if (c.venue == 9) {
            ASSERT_FALSE(NetworkData::spinResponseList->responseList.empty());
            SpinReplyCheck::fit(*NetworkData::spinResponseList);
            EXPECT_TRUE(fits(NetworkData::spinResponseList->responseList[0], venue));
            gamecmd::errorLines();
        }
        const auto faults = SpinReplyCheck::fit(r);
        EXPECT_EQ(faults.empty(), c.logged.empty());
        EXPECT_TRUE(fits(r, venue));
        const auto logged = gamecmd::errorLines();
        if (c.logged.empty()) {
            EXPECT_TRUE(logged.empty());
        } else {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find("spin reply fitted to venue " + std::to_string(c.venue) + ": "), std::string::npos);
            EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
        }
        // Only what the reels and lines show may change.
        SpinResponse expected = came;
        expected.slot = r.slot;
        expected.lineWinInfo = r.lineWinInfo;
        EXPECT_EQ(gamecmd::wire(r), gamecmd::wire(expected));

        UserData::totalBet = 100;
        EvaluatorImpl::Instance->anlyze();
        EXPECT_EQ(EvaluatorImpl::Instance->hasJackpot, came.jackpotWin > 0);
    }
}

}  // namespace

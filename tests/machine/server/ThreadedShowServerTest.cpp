// Whole spins of a reel machine against the test server on forced branches: the real controller
// charges the bet, the standard spin object sends "game/spin" and stops the reels on the reply, and
// the standard presentation plays it on a screen whose dialogs close by themselves. Whatever the
// branch, free-spin series included, the presentation ends with the player's gold at the server's
// balance; a line win's lines then take turns.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/spin/GeneralSpinImpl.h"
#include "tests/machine/support/ShowServerFixture.h"

namespace {

using testserver::Forced;
namespace t = engine::testing;

GameBaseSpin* standardReels(GameBaseControl* control) { return GeneralSpinImpl::create(control); }

// More spins than any award of free spins brings.
constexpr int kLongestSeries = 40;

using ShowServerTest = lvtest::ShowServerFixture;

TEST_F(ShowServerTest, EveryForcedBranchEndsAtTheServersBalance) {
    const Forced kinds[] = {Forced::Lose,    Forced::LineWin,   Forced::FiveOfAKind, Forced::BigWin,
                            Forced::MegaWin, Forced::FreeSpins, Forced::Bonus,       Forced::Jackpot,
                            Forced::FruitSpecial, Forced::LevelUp};
    int presented = 0;
    for (const int venue : {0, 3, 10}) {
        for (const Forced kind : kinds) {
            if (!testserver::canHave(*testserver::findVenue(venue), kind)) continue;
            SCOPED_TRACE(std::string(testserver::forcedName(kind)) + " in venue " + std::to_string(venue));
            bonusGames.clear();
            const lvtest::ShowMachine machine = enter(venue, &standardReels);
            ASSERT_NE(machine.show, nullptr);
            ASSERT_NE(control->spin, nullptr);
            // The first spin takes the branch; the free spins it may bring win nothing more, so that
            // the series ends with the spins it was given (the server's own draws retrigger often).
            ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + 1, venue, kind));
            for (int next = 2; next <= kLongestSeries; ++next) {
                ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + next, venue, Forced::Lose));
            }

            const bool over = spinToSettlement(machine);
            ASSERT_TRUE(over) << "stopped at step " << machine.show->state << " after " << control->spinsStarted << " spins";
            EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
            EXPECT_EQ(control->showsFinished, 1);
            EXPECT_EQ(!bonusGames.empty(), kind == Forced::Bonus);
            // Every free spin won is played, by itself, and then the series settles.
            EXPECT_EQ(control->spinsStarted, 1 + control->freeSpinsWon);
            EXPECT_EQ(control->freeSpinsWon > 0, kind == Forced::FreeSpins);
            EXPECT_EQ(NetworkData::spinResponse->freeSpinLeft, 0);

            if (venue == 0 && kind == Forced::LineWin) {
                ASSERT_FALSE(NetworkData::spinResponse->lineWinInfo.empty());
                ASSERT_TRUE(nettest::stepUntil([&] { return machine.show->timeOf(GeneralShowImpl::kLine, 2) >= 0; }));
                int lineTexts = 0;
                for (const auto& text : machine.screen->recordingInfo->texts) {
                    if (text.rfind("Line:  ", 0) == 0) ++lineTexts;
                }
                EXPECT_GE(lineTexts, 1) << "the lines take turns";
            }
            leave();
            ++presented;
        }
    }
    EXPECT_GE(presented, 20);
}

}  // namespace

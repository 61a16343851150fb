// The test server's cinema and wine bar rounds: every one is a script its game plays, whose wheels
// hold the coins and the multiplier that make the round's win.
#include <gtest/gtest.h>

#include "bonus/cinema/CinemaBonusView.h"
#include "bonus/kit/WheelStop.h"
#include "bonus/winebar/WineBarBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(WheelScriptMakerTest, EveryRoundFitsItsGameAndItsWheelsShowTheWin) {
    // Holds what differs between the two games, the number of segments, the server's script maker
    // and the view's check, so that one loop can test both through pointers.
    struct Game {
        const char* name;
        std::size_t segments;
        std::vector<std::vector<std::int32_t>> (testserver::SpinEngine::*make)(std::int32_t);
        std::optional<std::string> (*check)(const BonusScript::Lists&);
    };
    const Game games[] = {
        {"cinema", 6, &testserver::SpinEngine::cinemaScript, &CinemaBonusView::checkScript},
        {"wine bar", 20, &testserver::SpinEngine::wineBarScript, &WineBarBonusView::checkScript},
    };
    for (const Game& game : games) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE(testing::Message() << game.name << " seed " << seed);
            testserver::SpinEngine engine(seed);
            // Gives wins from 15000 to 60000 in steps of 3000. Every third seed adds 7, as in
            // 24007 for seed 3, so the maker must also split wins that are not round.
            const auto toWin = static_cast<std::int32_t>(30 * 100 * (5 + seed % 16) + (seed % 3 == 0 ? 7 : 0));
            const auto script = (engine.*game.make)(toWin);
            // The shape is asserted first, because the lines below index into the lists.
            ASSERT_EQ(game.check(script), std::nullopt);
            ASSERT_EQ(script.size(), 3u);
            EXPECT_EQ(script[1].size(), game.segments);
            EXPECT_EQ(script[2].size(), game.segments);
            const std::int32_t c = script[0][0];
            // The script stores the multiplier negated, so -3 stands for x3.
            const std::int32_t m = -script[0][1];
            EXPECT_GT(c, 0);
            EXPECT_GE(m, 1);
            EXPECT_EQ(static_cast<long long>(c) * m, toWin);
            EXPECT_GE(wheelstop::indexOf(script[1], c), 0);
            // This is stricter than the wine bar's own check, which lets a multiplier missing from
            // the wheel pass.
            EXPECT_GE(wheelstop::indexOf(script[2], -m), 0);
        }
    }
}

}  // namespace

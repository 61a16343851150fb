// The test server's ninja rounds: every one is a script the game plays to its end, and its three
// results make the amount the round pays.
#include <gtest/gtest.h>

#include "bonus/ninja/NinjaBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(NinjaScriptMakerTest, EveryRoundFitsTheGameAndItsResultsMakeTheWin) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        const auto toWin = static_cast<std::int32_t>(100 * (1 + seed % 40));
        const auto script = engine.ninjaScript(toWin);
        ASSERT_EQ(NinjaBonusView::checkScript(script), std::nullopt);
        EXPECT_EQ(script[0].size(), 3u);
        long long coins = 0;
        long long times = 1;
        for (std::size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(script[p + 1].size(), 8u);
            const std::int32_t v = script[0][p];
            if (v > 0) {
                coins += v;
            } else {
                times *= -v;
            }
        }
        EXPECT_EQ(coins * times, toWin);
    }
}

}  // namespace

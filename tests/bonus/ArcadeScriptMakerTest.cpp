// The test server's arcade rounds: five values the cannon plays to its end, whose coins times
// multipliers make the round's win, small and empty wins included.
#include <gtest/gtest.h>

#include <cstdint>

#include "bonus/arcade/ArcadeBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(ArcadeScriptMakerTest, EveryRoundFitsTheCannonAndItsShellsMakeTheWin) {
    int multiplied = 0;
    int rounds = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        for (const std::int32_t toWin : {static_cast<std::int32_t>(60 * (1 + seed % 40)), 0, 1, 4, 5, 7, 18}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", win " << toWin);
            testserver::SpinEngine engine(seed);
            const auto script = engine.arcadeScript(toWin);
            ASSERT_EQ(ArcadeBonusView::checkScript(script), std::nullopt);
            ASSERT_EQ(script.size(), 1u);
            ASSERT_EQ(script[0].size(), 5u);
            long long total = 0;
            long long times = 1;
            for (const std::int32_t v : script[0]) {
                if (v >= 1) {
                    total += v;
                } else {
                    times *= -v;
                }
            }
            EXPECT_EQ(total * times, toWin);
            ++rounds;
            if (times > 1) ++multiplied;
        }
    }
    EXPECT_GT(multiplied, 0);
    EXPECT_LT(multiplied, rounds) << "some rounds are coins only";
}

}  // namespace

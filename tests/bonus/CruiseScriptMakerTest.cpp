// The test server's cruise ship rounds: every one is a script the game plays to its end, and the
// tokens found before the third battery make the amount the round pays.
#include <gtest/gtest.h>

#include "bonus/cruise/CruiseShipBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(CruiseScriptMakerTest, EveryRoundFitsTheGameAndItsTokensMakeTheWin) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        const auto toWin = static_cast<std::int32_t>(100 * (1 + seed % 40));
        const auto script = engine.cruiseScript(toWin);
        ASSERT_EQ(CruiseShipBonusView::checkScript(script), std::nullopt);
        EXPECT_EQ(script[0].size(), 9u);
        EXPECT_EQ(script[2].size(), 18u);
        const std::int32_t stop = script[1][3];
        EXPECT_TRUE(stop >= 0 && stop < 18) << stop;
        // Played as the gates read it: one outcome a tap up to the third battery.
        long long total = 0;
        long long times = 1;
        int batteries = 0;
        for (std::size_t k = 0; batteries < 3; ++k) {
            const std::int32_t v = script[0][k];
            if (v == 0) {
                ++batteries;
            } else if (v >= 1 && v <= 3) {
                total += script[1][static_cast<std::size_t>(v - 1)];
            } else if (v == -2) {
                times *= 2;
            }
        }
        EXPECT_EQ(total * times, toWin);
    }
}

}  // namespace

// The test server's carnival rounds: every one is a script the game plays to its end, at the
// second miss or the tenth ring, and the rings tapped show the amount the round pays.
#include <gtest/gtest.h>

#include "bonus/carnie/CarnieBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(CarnieScriptMakerTest, EveryRoundFitsTheGameAndItsRingsShowTheWin) {
    int endedByMisses = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        const auto toWin = static_cast<std::int32_t>(60 * (1 + seed % 40));
        const auto script = engine.carnieScript(toWin);
        ASSERT_EQ(CarnieBonusView::checkScript(script), std::nullopt);
        long long total = 0;
        long long times = 1;
        int misses = 0;
        for (std::size_t k = 0; k < CarnieBonusView::kRings && misses < CarnieBonusView::kMissesToEnd; ++k) {
            const std::int32_t kind = script[0][k];
            const std::int32_t value = script[1][k];
            if (kind == CarnieBonusView::kMultiplier) {
                times *= value;
            } else {
                total += value;
                if (kind < 1) ++misses;
            }
        }
        EXPECT_EQ(total * times, toWin);
        if (misses == CarnieBonusView::kMissesToEnd) ++endedByMisses;
    }
    EXPECT_GT(endedByMisses, 0);
    EXPECT_LT(endedByMisses, 300) << "some rounds reach the tenth ring";
}

}  // namespace

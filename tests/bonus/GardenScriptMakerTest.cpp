// The test server's garden rounds: every one is a script the game plays to its end, and its five
// waterings show the amount the round pays.
#include <gtest/gtest.h>

#include "bonus/garden/GardenBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(GardenScriptMakerTest, EveryRoundFitsTheGameAndItsWateringsShowTheWin) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        const auto toWin = static_cast<std::int32_t>(100 * (1 + seed % 40));
        const auto script = engine.gardenScript(toWin);
        EXPECT_EQ(GardenBonusView::checkScript(script), std::nullopt);
        long long total = 0;
        long long times = 1;
        for (std::size_t k = 0; k < GardenBonusView::kWaterings; ++k) {
            const std::int32_t v = script[1][k];
            if (v < 0) {
                times *= -v;
            } else {
                total += v;
            }
        }
        EXPECT_EQ(total * times, toWin);
    }
}

}  // namespace

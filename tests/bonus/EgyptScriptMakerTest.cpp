// The test server's Egypt rounds: every one is a script the game plays, with one bomb in a late row,
// and the server pays the player's catch only when it is a whole number from 0 to the win.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bonus/egypt/EgyptBonusView.h"
#include "testserver/SpinEngine.h"

namespace {

TEST(EgyptScriptMakerTest, EveryRoundFitsTheGameWithOneBombLate) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        const auto toWin = static_cast<std::int32_t>(60 * (1 + seed % 40));
        const auto script = engine.egyptScript(toWin);
        ASSERT_EQ(EgyptBonusView::checkScript(script), std::nullopt);
        ASSERT_EQ(script[0].size(), 4u);
        EXPECT_EQ(script[0][0], 0);
        ASSERT_EQ(script.size(), 7u);
        int bombs = 0;
        long long total = 0;
        for (std::size_t row = 1; row < script.size(); ++row) {
            EXPECT_GE(script[row].size(), 2u);
            EXPECT_LE(script[row].size(), 4u);
            for (std::int32_t kind : script[row]) {
                if (kind == EgyptBonusView::kBomb) {
                    ++bombs;
                    EXPECT_GE(row, 5u) << "late";
                } else {
                    total += script[0][static_cast<std::size_t>(kind)];
                }
            }
        }
        EXPECT_EQ(bombs, 1);
        EXPECT_GT(total, toWin) << "a good catch meets the cap";
    }
}

TEST(EgyptScriptMakerTest, OnlyAWholeCatchFromZeroToTheWinIsPaid) {
    struct Case {
        double claim;
        std::optional<std::int32_t> paid;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{3000, 3000}, Case{0, 0}, Case{1200, 1200}, Case{3001, std::nullopt},
                          Case{-1, std::nullopt}, Case{12.5, std::nullopt}, Case{nan, std::nullopt},
                          Case{inf, std::nullopt}}) {
        EXPECT_EQ(testserver::SpinEngine::egyptPay(c.claim, 3000), c.paid) << c.claim;
    }
}

}  // namespace

#include "testserver/SpinEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testserver::Forced;
using testserver::Grid;
using testserver::SpinEngine;
using testserver::Venue;

TEST(SpinEngineTest, GridsFollowEachVenueLayoutAndSymbols) {
    SpinEngine engine(3);
    for (const Venue& venue : testserver::allVenues()) {
        SCOPED_TRACE(venue.id);
        const auto symbols = venue.symbols();
        for (int spin = 0; spin < 20; ++spin) {
            Grid grid = engine.draw(venue);
            ASSERT_EQ(static_cast<int>(grid.size()), venue.layout->reelCount);
            for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
                ASSERT_EQ(static_cast<int>(grid[reel].size()), venue.layout->rows[reel]);
                for (int s : grid[reel]) EXPECT_NE(std::find(symbols.begin(), symbols.end(), s), symbols.end());
            }
        }
    }
}

TEST(SpinEngineTest, SameSeedGivesSameGrids) {
    SpinEngine a(7), b(7), c(8);
    const Venue& venue = *testserver::findVenue(4);
    std::vector<Grid> first, second, other;
    for (int spin = 0; spin < 30; ++spin) {
        first.push_back(a.draw(venue));
        second.push_back(b.draw(venue));
        other.push_back(c.draw(venue));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(SpinEngineTest, ForcedGridsReachTheirBranchInEveryVenue) {
    constexpr std::int64_t kBet = 100;
    for (const Venue& venue : testserver::allVenues()) {
        SCOPED_TRACE(venue.id);
        const std::int64_t totalBet = kBet * venue.lines;
        struct Case {
            Forced kind;
            bool (*holds)(const testserver::SpinOutcome&, const Venue&, std::int64_t);
        };
        const Case cases[] = {
            {Forced::Lose,
             [](const auto& o, const Venue&, std::int64_t) { return o.lines.empty() && o.freeSpinsWon == 0; }},
            {Forced::LineWin, [](const auto& o, const Venue&, std::int64_t) { return o.lineWin > 0; }},
            {Forced::FiveOfAKind,
             [](const auto& o, const Venue& v, std::int64_t) {
                 return std::any_of(o.lines.begin(), o.lines.end(),
                                    [&](const auto& l) { return l.count == v.layout->reelCount && l.symbol <= 10; });
             }},
            {Forced::BigWin, [](const auto& o, const Venue&, std::int64_t total) { return o.lineWin >= 10 * total; }},
            {Forced::FreeSpins, [](const auto& o, const Venue&, std::int64_t) { return o.freeSpinsWon > 0; }},
            {Forced::Bonus, [](const auto& o, const Venue&, std::int64_t) { return o.bonus; }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind));
            auto outcome = SpinEngine::evaluate(venue, SpinEngine::forcedGrid(venue, c.kind), kBet);
            EXPECT_TRUE(c.holds(outcome, venue, totalBet));
        }
        auto jackpot = SpinEngine::evaluate(venue, SpinEngine::forcedGrid(venue, Forced::Jackpot), kBet);
        // Only venues with a fourth special symbol have the jackpot symbol.
        EXPECT_EQ(jackpot.jackpot, venue.specialSymbols >= 4);
        if (jackpot.jackpot) {
            EXPECT_EQ(jackpot.lines.back().symbol, testserver::JACKPOT);
        }
    }
}

TEST(SpinEngineTest, WildStandsInForOrdinarySymbolsOnly) {
    const Venue& venue = *testserver::findVenue(0);  // 3 x 5, line 0 is the middle row
    auto lineZero = [&](std::vector<int> middle) {
        Grid grid = SpinEngine::forcedGrid(venue, Forced::Lose);
        for (int reel = 0; reel < 5; ++reel) grid[reel][1] = middle[reel];
        return SpinEngine::evaluate(venue, grid, 10);
    };
    struct Case {
        std::vector<int> middle;
        int symbol;
        int count;
        bool bonus;
    };
    const Case cases[] = {
        {{10, 2, 2, 5, 6}, 2, 3, false},   // a leading wild counts for the symbol after it
        {{3, 10, 3, 10, 1}, 3, 4, false},  // wilds in between
        {{10, 10, 10, 10, 10}, 10, 5, false},
        {{12, 10, 12, 4, 5}, 12, 1, false},  // the wild does not stand in for the bonus symbol
        {{12, 12, 12, 4, 5}, 12, 3, true},
    };
    for (const auto& c : cases) {
        auto outcome = lineZero(c.middle);
        auto line = std::find_if(outcome.lines.begin(), outcome.lines.end(), [](const auto& l) { return l.line == 0; });
        if (c.count < 3) {
            EXPECT_EQ(line, outcome.lines.end());
            continue;
        }
        ASSERT_NE(line, outcome.lines.end());
        EXPECT_EQ(line->symbol, c.symbol);
        EXPECT_EQ(line->count, c.count);
        EXPECT_EQ(line->win, c.bonus ? 0 : SpinEngine::linePay(c.symbol, c.count) * 10);
        EXPECT_EQ(outcome.bonus, c.bonus);
    }
}

}  // namespace

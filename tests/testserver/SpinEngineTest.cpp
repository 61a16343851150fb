/*
 * Checks the rules a spin result goes through: a grid is drawn for a venue, reshaped by that
 * venue's special rules (big icons, sinking wilds), then paid line by line, with cascades and card
 * tables tested beside it. Grids are indexed reel first, and row 0 is the bottom, so the last
 * entry of a reel is its top row. Most tests put hand-written cells into evaluate() and compare
 * its lines with pay(), linePay() or cardPay(), so the expected wins follow the engine's own pay
 * tables. Only the first two tests depend on random draws.
 */
#include "testserver/SpinEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testserver/Branches.h"

namespace {

using testserver::Forced;
using testserver::Grid;
using testserver::SpinEngine;
using testserver::Venue;

TEST(SpinEngineTest, GridsFollowEachVenueLayoutAndSymbols) {
    SpinEngine engine(3);
    for (const Venue& venue : testserver::allVenues()) {
        SCOPED_TRACE(venue.id);
        const auto symbols = venue.cellValues();
        for (int spin = 0; spin < 20; ++spin) {
            Grid grid = engine.draw(venue);
            // These size checks are fatal because the loops below index the grid by the layout's
            // reel and row counts. A grid with too few reels would otherwise be read past its end.
            ASSERT_EQ(static_cast<int>(grid.size()), venue.layout->reelCount);
            for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
                ASSERT_EQ(static_cast<int>(grid[reel].size()), venue.layout->rows[reel]);
                for (int s : grid[reel]) EXPECT_NE(std::find(symbols.begin(), symbols.end(), s), symbols.end());
            }
        }
    }
}

TEST(SpinEngineTest, SameSeedGivesSameGrids) {
    // Engines a and b share seed 7 and must stay equal over all 30 draws. Engine c has seed 8, and
    // one differing grid among the 30 is enough for the last check.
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

TEST(SpinEngineTest, WildStandsInForOrdinarySymbolsOnly) {
    const Venue& venue = *testserver::findVenue(0);  // 3 x 5, line 0 is the middle row
    auto lineZero = [&](std::vector<int> middle) {
        Grid grid = testserver::forcedGrid(venue, Forced::Lose).value();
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
        // A run of three bonus symbols is listed as a line but wins 0, since its reward is the
        // bonus flag checked next. Other lines win their pay times the bet of 10 handed to
        // evaluate().
        EXPECT_EQ(line->win, c.bonus ? 0 : SpinEngine::linePay(c.symbol, c.count) * 10);
        EXPECT_EQ(outcome.bonus, c.bonus);
    }
}

// A big icon's drawn cell is its lower left corner: it spreads up and to the right, and a cell
// already covered starts no icon of its own. With {2, 3, 1} on reel 1 of venue 1, the 2 fills rows
// 0 and 1 of reels 1 and 2 and swallows the 3. The 1 in row 2 then spreads to reel 2 only, as
// there is no row above it.
TEST(SpinEngineTest, BigIconsGrowBottomUpOverTheBlockByTheirVenueSizes) {
    // Reels 1-3 are the block; reel 0 and reel 4 never change.
    struct Case {
        const char* what;
        int venue;
        Grid grid;
        Grid grown;
    };
    const Case cases[] = {
        {"venue 1: symbol 0 covers three rows of the three block reels", 1,
         {{4, 5, 6}, {0, 3, 4}, {5, 6, 7}, {7, 5, 4}, {1, 2, 3}},
         {{4, 5, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}}},
        {"venue 1: a square is cut at the top row, and the covered row is no corner", 1,
         {{4, 5, 6}, {3, 1, 0}, {5, 6, 7}, {7, 5, 4}, {1, 2, 3}},
         {{4, 5, 6}, {3, 1, 1}, {5, 1, 1}, {7, 5, 4}, {1, 2, 3}}},
        {"venue 1: two squares one above the other", 1,
         {{4, 5, 6}, {2, 3, 1}, {5, 6, 7}, {7, 5, 4}, {1, 2, 3}},
         {{4, 5, 6}, {2, 2, 1}, {2, 2, 1}, {7, 5, 4}, {1, 2, 3}}},
        {"venue 1: a symbol that stays one cell", 1,
         {{4, 5, 6}, {3, 4, 5}, {5, 6, 7}, {7, 5, 4}, {1, 2, 3}},
         {{4, 5, 6}, {3, 4, 5}, {5, 6, 7}, {7, 5, 4}, {1, 2, 3}}},
        {"venue 4: the wild grows to three by three on the five-row block", 4,
         {{1, 2, 3}, {4, 10, 5, 6, 7}, {0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4}},
         {{1, 2, 3}, {4, 10, 10, 10, 7}, {0, 10, 10, 10, 4}, {5, 10, 10, 10, 1}, {2, 3, 4}}},
        {"venue 4: the bonus symbol grows to two by two", 4,
         {{1, 2, 3}, {12, 0, 5, 6, 7}, {0, 1, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4}},
         {{1, 2, 3}, {12, 12, 5, 6, 7}, {12, 12, 2, 3, 4}, {5, 6, 7, 0, 1}, {2, 3, 4}}},
        {"venue 8: the wild two by two, the bonus three by three", 8,
         {{1, 2, 3}, {10, 4, 12}, {0, 1, 2}, {5, 6, 7}, {2, 3, 4}},
         {{1, 2, 3}, {10, 10, 12}, {10, 10, 12}, {5, 6, 12}, {2, 3, 4}}},
        {"venue 0 has no block", 0,
         {{1, 2, 3}, {10, 0, 12}, {0, 1, 2}, {5, 6, 7}, {2, 3, 4}},
         {{1, 2, 3}, {10, 0, 12}, {0, 1, 2}, {5, 6, 7}, {2, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Venue& venue = *testserver::findVenue(c.venue);
        EXPECT_EQ(SpinEngine::growBigIcons(venue, c.grid), c.grown);
        // The grid is sent grown and paid as grown.
        const auto outcome = SpinEngine::evaluate(venue, c.grid, 10);
        EXPECT_EQ(outcome.grid, c.grown);
        // evaluate() gets the ungrown grid and pay() the grown one. Equal lines show that growth
        // happens before the lines are paid.
        EXPECT_EQ(outcome.lines, SpinEngine::pay(venue, c.grown, 10).lines);
    }
}

TEST(SpinEngineTest, AWildOnTopSinksThroughItsReelAndPaysAsAColumnOfWilds) {
    const Venue& venue = *testserver::findVenue(11);  // 4 x 5; line 0 is row 2
    const Grid grid{{0, 1, 2, 0}, {3, 4, 5, 10}, {4, 5, 2, 6}, {5, 6, 7, 0}, {6, 7, 0, 1}};
    const Grid sunk{{0, 1, 2, 0}, {10, 10, 10, 10}, {4, 5, 2, 6}, {5, 6, 7, 0}, {6, 7, 0, 1}};
    EXPECT_EQ(SpinEngine::sinkWilds(venue, grid), sunk);
    // A wild below the top row stays where it is.
    const Grid low{{0, 1, 2, 0}, {3, 10, 5, 4}, {4, 5, 2, 6}, {5, 6, 7, 0}, {6, 7, 0, 1}};
    EXPECT_EQ(SpinEngine::sinkWilds(venue, low), low);
    // The same grid stays untouched in venue 9, so a wild on top is not enough: the venue must
    // have the sinking rule.
    EXPECT_EQ(SpinEngine::sinkWilds(*testserver::findVenue(9), grid), grid);

    const auto outcome = SpinEngine::evaluate(venue, grid, 10);
    EXPECT_EQ(outcome.grid, grid) << "sent as drawn: the client sinks the wild itself";
    EXPECT_EQ(outcome.shown, sunk);
    ASSERT_FALSE(outcome.lines.empty());
    EXPECT_EQ(outcome.lines.front(), (testserver::LineWin{0, 2, 3, SpinEngine::linePay(2, 3) * 10}));
    // Unsunk, the wild would only count in its own row, and line 0 would not pay.
    const auto unsunk = SpinEngine::pay(venue, grid, 10);
    EXPECT_TRUE(std::none_of(unsunk.lines.begin(), unsunk.lines.end(), [](const auto& l) { return l.line == 0; }));
    EXPECT_LT(unsunk.lineWin, outcome.lineWin);
}

// The search goes row by row from the bottom, and from reel 0 within a row. In the first case the
// wild on reel 3 in row 0 is found before the one on reel 0 in row 1, although its reel is further
// right.
TEST(SpinEngineTest, ACascadeClearsTheRowOfItsFirstWildOnEveryReel) {
    struct Case {
        const char* what;
        Grid grid;
        int row;
        int reel;
    };
    const Case cases[] = {
        {"row 0 first", {{1, 10, 2, 3}, {4, 5, 6, 7}, {0, 1, 2, 3}, {10, 5, 6, 7}, {1, 2, 3, 4}}, 0, 3},
        {"within a row, reel 0 first", {{1, 2, 2, 3}, {4, 10, 6, 7}, {0, 10, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 4}}, 1, 1},
        {"the top row", {{1, 2, 3, 4}, {4, 5, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 10}, {1, 2, 3, 4}}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto wild = SpinEngine::firstWild(c.grid);
        ASSERT_TRUE(wild);
        EXPECT_EQ(wild->row, c.row);
        EXPECT_EQ(wild->reel, c.reel);
        const std::vector<int> top{7, 6, 5, 4, 3};
        Grid next = SpinEngine::clearRow(c.grid, wild->row, top);
        for (std::size_t reel = 0; reel < c.grid.size(); ++reel) {
            std::vector<int> expected = c.grid[reel];
            // Clearing a row drops the cells above it by one and puts the reel's new symbol on
            // top. Reel 0 of the first case, {1, 10, 2, 3}, becomes {10, 2, 3, 7}. The five new
            // symbols differ, so one given to the wrong reel shows.
            expected.erase(expected.begin() + c.row);
            expected.push_back(top[reel]);
            EXPECT_EQ(next[reel], expected);
        }
    }
    EXPECT_FALSE(SpinEngine::firstWild({{1, 2, 3}, {4, 5, 6}, {0, 1, 2}}));
}

TEST(SpinEngineTest, CardLinesPayTheRankOfTheirFirstCardFromColumnZero) {
    const Venue& venue = *testserver::findVenue(6);  // 3 x 5 cards; line 0 is row 1
    using testserver::cardOf;
    auto table = [&](std::vector<int> middleRanks) {
        Grid grid = testserver::forcedGrid(venue, Forced::Lose).value();
        // The suits run 1, 2, 3, 0, 1 across the columns, so neighbouring cards never share one
        // and a run can only come from equal ranks.
        for (int col = 0; col < 5; ++col) grid[col][1] = cardOf(middleRanks[col], (col + 1) % 4);
        return SpinEngine::evaluate(venue, grid, 10);
    };
    struct Case {
        std::vector<int> middleRanks;
        int count;
    };
    const Case cases[] = {
        {{9, 9, 9, 4, 9}, 3},    // suits do not matter, a gap ends the line
        {{14, 14, 14, 14, 14}, 5},
        {{9, 9, 4, 9, 9}, 0},
    };
    for (const auto& c : cases) {
        auto outcome = table(c.middleRanks);
        auto line = std::find_if(outcome.lines.begin(), outcome.lines.end(), [](const auto& l) { return l.line == 0; });
        if (c.count == 0) {
            EXPECT_EQ(line, outcome.lines.end());
            continue;
        }
        ASSERT_NE(line, outcome.lines.end());
        EXPECT_EQ(line->symbol, c.middleRanks[0]);
        EXPECT_EQ(line->count, c.count);
        EXPECT_EQ(line->win, SpinEngine::cardPay(c.count) * 10);
    }
    // Three aces in the middle column open the card table's guess game.
    Grid aces = testserver::forcedGrid(venue, Forced::Lose).value();
    // The aces get suits 0, 1 and 2, so they are three different cards. The rest of the table
    // stays a losing one.
    for (int row = 0; row < 3; ++row) aces[2][row] = cardOf(14, row);
    EXPECT_TRUE(SpinEngine::evaluate(venue, aces, 10).bonus);
    EXPECT_FALSE(table({9, 9, 9, 4, 9}).bonus);
}

}  // namespace

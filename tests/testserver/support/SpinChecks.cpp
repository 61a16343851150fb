/*
 * Judges a spin reply by redoing the client's reading of it and comparing the outcome with what
 * the server claims. wellFormed drives the checks: for each result, fitsEntry tests shape and sums
 * first, then paidAsShown rebuilds the displayed grid and runs the server's own pay routine on it.
 * The cascading venue then has its results compared pair by pair. Nothing is shared between calls;
 * a check stops at the first mismatch and describes it in the returned AssertionResult. Grids are
 * indexed by reel, then row, with row 0 at the bottom.
 */
#include "SpinChecks.h"

#include <algorithm>
#include <array>

namespace spinchecks {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
namespace dao = wire::dao;

// Symbol ids from here up are the wild and the specials, so normal symbols must stay below 10.
constexpr int kWild = 10;

// The client's big-icon size rows, by symbol id 0-15: 1 one cell, 2 and 3 a square, -1 never in the block.
constexpr std::array<std::array<int, 16>, 3> kSizes{{
    {3, 2, 2, 1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, -1},
    {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 3, 1, 2, 1, -1, -1},
    {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 2, 1, 3, 1, -1, -1},
}};

}  // namespace

int bigIconSize(const Venue& venue, int symbol);

namespace {

// The block's stream over the result rows, reels 1-3 as its columns 0-2: from the bottom row up, a
// drawn first-column item whose symbol may grow becomes a corner and every other item of its square
// takes the corner's symbol and is no longer drawn (so it is no corner itself).
Grid growBlock(const Venue& venue, Grid grid) {
    // The drawn flag records whether an item still stands for itself or has been covered by a
    // neighbour's square.
    struct Item {
        int symbol;
        bool drawn;
    };
    // Reel 1's row count serves for the whole block, so reels 2 and 3 need at least as many rows.
    const int rows = venue.layout->rows[1];
    std::array<std::vector<Item>, 3> block;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < rows; ++r) block[c].push_back({grid[1 + c][r], true});
    }
    // Going upwards matters, because a square covers first-column items above its corner and they
    // must lose their turn. With size row 0 and three rows, symbol 0 at row 0 has size 3 and fills
    // the whole block, so rows 1 and 2 are skipped as corners.
    for (int a = 0; a < rows; ++a) {
        const Item corner = block[0][a];
        const int size = bigIconSize(venue, corner.symbol);
        // Sizes 1 and -1 both leave the item as it is.
        if (!corner.drawn || size <= 1) continue;
        for (int c = 0; c < size; ++c) {
            // A square reaching past the top row is clipped: size 2 at row 2 of three rows covers
            // just row 2, in columns 0 and 1.
            for (int r = a; r < std::min(a + size, rows); ++r) {
                if (c != 0 || r != a) block[c][r] = {corner.symbol, false};
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < rows; ++r) grid[1 + c][r] = block[c][r].symbol;
    }
    return grid;
}

// Values between the two symbol ranges belong to no venue: with 8 normal and 2 special symbols,
// 0-7 and 10-11 pass while 8 and 9 fail. Card tables use 0-51 instead.
bool owned(const Venue& venue, int value) {
    if (venue.cardTable()) return value >= 0 && value < 52;
    return (value >= 0 && value < venue.normalSymbols) || (value >= kWild && value < kWild + venue.specialSymbols);
}

// Gives the pay for a bet of one per line; the caller multiplies by the bet. A card line is paid
// by its count alone, so its symbol plays no part.
std::int64_t payOf(const Venue& venue, const LineWin& lw) {
    return venue.cardTable() ? testserver::SpinEngine::cardPay(lw.count)
                             : testserver::SpinEngine::linePay(lw.symbol, lw.count);
}

// Scans row by row, not reel by reel, so the lowest row holding a wild wins, and within it the
// leftmost reel. The size test lets reels of different heights be scanned together; rows from 5 up
// are not looked at.
std::optional<testserver::CellRef> firstWildOf(const Grid& grid) {
    for (std::size_t row = 0; row < 5; ++row) {
        for (std::size_t reel = 0; reel < grid.size(); ++reel) {
            if (row < grid[reel].size() && grid[reel][row] == kWild)
                return testserver::CellRef{static_cast<int>(row), static_cast<int>(reel)};
        }
    }
    return std::nullopt;
}

}  // namespace

// Types 1 to 3 pick a row of kSizes, so a higher bigIconType must not be passed in. A symbol
// outside 0-15 gets -1, which growBlock treats as not growing.
int bigIconSize(const Venue& venue, int symbol) {
    if (venue.bigIconType <= 0) return 1;
    return symbol >= 0 && symbol < 16 ? kSizes[static_cast<std::size_t>(venue.bigIconType - 1)][symbol] : -1;
}

int count(const Grid& grid, int symbol) {
    int n = 0;
    for (const auto& reel : grid) n += static_cast<int>(std::count(reel.begin(), reel.end(), symbol));
    return n;
}

// On the card table five of a kind means five non-zero flags after the three leading values.
// Elsewhere the third value is the match count, and symbols above the wild do not qualify.
bool fiveOfAKind(const Venue& venue, const dao::SpinResponse& r) {
    return std::any_of(r.lineWinInfo.begin(), r.lineWinInfo.end(), [&](const auto& e) {
        if (venue.cardTable()) return e.size() == 8 && std::all_of(e.begin() + 3, e.end(), [](int f) { return f != 0; });
        return e.size() >= 3 && e[2] == 5 && e[1] <= kWild;
    });
}

// Works on a copy, leaving the reply's slot as sent. The block grows before wilds sink, and a
// reel's last element is its top row, so in venue 11 only a wild there fills the reel.
Grid shownByClient(const Venue& venue, const Grid& slot) {
    Grid grid = slot;
    if (venue.bigIconType > 0) grid = growBlock(venue, grid);
    if (venue.id == 11) {
        for (auto& reel : grid) {
            if (!reel.empty() && reel.back() == kWild) std::fill(reel.begin(), reel.end(), kWild);
        }
    }
    return grid;
}

std::optional<LineWin> readEntry(const Venue& venue, const std::vector<std::int32_t>& e) {
    if (!venue.cardTable()) {
        if (e.size() != 4) return std::nullopt;
        return LineWin{e[0], e[1], e[2], e[3]};
    }
    if (e.size() != 8) return std::nullopt;
    int flagged = 0;
    while (flagged < 5 && e[3 + flagged] != 0) ++flagged;
    // A flag set after the first gap makes the entry unreadable: 1, 0, 1, 0, 0 is refused rather
    // than counted as one or two.
    if (std::any_of(e.begin() + 3 + flagged, e.end(), [](int f) { return f != 0; })) return std::nullopt;
    return LineWin{e[0], e[1], flagged, e[2]};
}

AssertionResult fitsEntry(const Venue& venue, const dao::SpinResponse& r, std::int64_t betPerLine) {
    if (r.code != 0) return AssertionFailure() << "code " << r.code;
    // The column count is settled before the loop below indexes slot and the layout's rows by
    // reel.
    if (static_cast<int>(r.slot.size()) != venue.layout->reelCount) return AssertionFailure() << r.slot.size() << " columns";
    for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
        if (static_cast<int>(r.slot[reel].size()) != venue.layout->rows[reel])
            return AssertionFailure() << "reel " << reel << " has " << r.slot[reel].size() << " rows";
        for (int value : r.slot[reel]) {
            if (!owned(venue, value)) return AssertionFailure() << "reel " << reel << " shows " << value;
        }
    }
    std::int64_t lineWins = 0;
    for (const auto& e : r.lineWinInfo) {
        auto lw = readEntry(venue, e);
        if (!lw) return AssertionFailure() << "an entry of " << e.size() << " values";
        if (lw->line < 0 || lw->line >= venue.lines) return AssertionFailure() << "line " << lw->line;
        // The win is recomputed from the entry's own symbol and count; whether the grid really
        // shows that line is left to paidAsShown.
        if (lw->win != payOf(venue, *lw) * betPerLine)
            return AssertionFailure() << "line " << lw->line << " wins " << lw->win << " for " << lw->count << " of "
                                      << lw->symbol;
        lineWins += lw->win;
    }
    // The jackpot belongs to spinWin but not to lineWin. Lines of 300 with a jackpot of 1000 need
    // spinWin and totalWin 1300 and lineWin 300.
    if (r.spinWin != lineWins + static_cast<std::int64_t>(r.jackpotWin))
        return AssertionFailure() << "spinWin " << r.spinWin << " for lines " << lineWins << " and jackpot " << r.jackpotWin;
    if (r.totalWin != r.spinWin) return AssertionFailure() << "totalWin " << r.totalWin;
    // While free spins remain, a result without line wins must report -1 instead of 0.
    const std::int64_t lineWin = r.freeSpinLeft > 0 && lineWins == 0 ? -1 : lineWins;
    if (r.lineWin != lineWin) return AssertionFailure() << "lineWin " << r.lineWin << " for " << lineWin;
    return AssertionSuccess();
}

AssertionResult paidAsShown(const Venue& venue, const dao::SpinResponse& r, std::int64_t betPerLine) {
    const auto expected = testserver::SpinEngine::pay(venue, shownByClient(venue, r.slot), betPerLine).lines;
    std::vector<LineWin> paid;
    // An unreadable entry turns into a line of -1 values, so it shows up in the failure text as a
    // mismatch instead of throwing.
    for (const auto& e : r.lineWinInfo) paid.push_back(readEntry(venue, e).value_or(LineWin{-1, -1, -1, -1}));
    // The comparison is ordered, so the entries must also come in the order in which pay lists its
    // lines.
    if (paid == expected) return AssertionSuccess();
    auto failure = AssertionFailure() << "paid";
    for (const auto& l : paid) failure << " [" << l.line << " " << l.symbol << " " << l.count << " " << l.win << "]";
    failure << ", shown";
    for (const auto& l : expected) failure << " [" << l.line << " " << l.symbol << " " << l.count << " " << l.win << "]";
    return failure;
}

// Compares neighbouring results. Both grids of a pair must have the same number of reels, which
// wellFormed ensures by running fitsEntry on each result beforehand.
AssertionResult followsChainRule(const Venue& venue, const std::vector<dao::SpinResponse>& chain) {
    if (chain.empty() || chain.size() > 3) return AssertionFailure() << chain.size() << " results";
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        const Grid& before = chain[k].slot;
        const Grid& after = chain[k + 1].slot;
        const auto wild = firstWildOf(before);
        if (!wild) return AssertionFailure() << "result " << k << " goes on without a wild";
        for (std::size_t reel = 0; reel < before.size(); ++reel) {
            const auto& b = before[reel];
            const auto& a = after[reel];
            if (a.size() != b.size()) return AssertionFailure() << "result " << k + 1 << " reel " << reel << " size";
            // The top row is left out because its symbol is new and may be anything. With the wild
            // at row 1 of a four-row reel, row 0 stays, rows 1 and 2 take the old rows 2 and 3,
            // and row 3 is not checked.
            for (std::size_t row = 0; row + 1 < b.size(); ++row) {
                const int expected = static_cast<int>(row) < wild->row ? b[row] : b[row + 1];
                if (a[row] != expected)
                    return AssertionFailure() << "result " << k + 1 << " reel " << reel << " row " << row << " shows "
                                              << a[row] << ", not " << expected << " (cleared row " << wild->row << ")";
            }
        }
        const dao::SpinResponse& later = chain[k + 1];
        // A follow-up must not be marked as a free spin, gives no experience, and changes gold by
        // exactly its own win, so a bet taken again would show here.
        if (later.isFreeSpin || later.expValue != 0 || later.gold != chain[k].gold + later.spinWin)
            return AssertionFailure() << "result " << k + 1 << " is not free";
    }
    // A third result may still show a wild, since the chain is capped there.
    if (chain.size() < 3 && firstWildOf(chain.back().slot))
        return AssertionFailure() << "the chain ends on a wild after " << chain.size() << " results";
    return AssertionSuccess();
}

AssertionResult wellFormed(const Venue& venue, const std::vector<dao::SpinResponse>& results, std::int64_t betPerLine) {
    for (std::size_t k = 0; k < results.size(); ++k) {
        // Fitting comes first because the later checks index into the grid and rely on its shape.
        if (auto fits = fitsEntry(venue, results[k], betPerLine); !fits) return fits << " (result " << k << ")";
        if (auto paid = paidAsShown(venue, results[k], betPerLine); !paid) return paid << " (result " << k << ")";
    }
    if (venue.id == 9) return followsChainRule(venue, results);
    if (results.size() != 1) return AssertionFailure() << results.size() << " results";
    return AssertionSuccess();
}

}  // namespace spinchecks

#include "testserver/SpinEngine.h"

#include <algorithm>

namespace testserver {
namespace {

bool isOrdinary(int symbol) { return symbol >= 0 && symbol <= 9; }

// Row r of reel i of a grid shaped by the layout, filled so that no pay line can win: reel 0 and
// reel 1 never share a symbol and there is no wild.
Grid losingGrid(const Venue& venue) {
    const Layout& layout = *venue.layout;
    Grid grid(layout.reelCount);
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        for (int row = 0; row < layout.rows[reel]; ++row) {
            int symbol = (reel == 0) ? row % 3 : (reel == 1) ? 3 + row % 3 : (row + reel) % venue.normalSymbols;
            grid[reel].push_back(symbol);
        }
    }
    return grid;
}

void setLine(const Venue& venue, Grid& grid, int line, int reels, int symbol) {
    const auto& rows = venue.layout->lines[line];
    for (int reel = 0; reel < reels; ++reel) grid[reel][rows[reel]] = symbol;
}

// The line's symbol and how many reels from reel 0 carry it. The wild stands in for ordinary
// symbols only; a line of wilds alone pays as wilds.
LineWin readLine(const Venue& venue, const Grid& grid, int line) {
    const Layout& layout = *venue.layout;
    const auto& rows = layout.lines[line];
    int target = WILD;
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        int symbol = grid[reel][rows[reel]];
        if (symbol != WILD) {
            target = symbol;
            break;
        }
    }
    bool wildCounts = target == WILD || isOrdinary(target);
    int count = 0;
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        int symbol = grid[reel][rows[reel]];
        if (symbol != target && !(wildCounts && symbol == WILD)) break;
        ++count;
    }
    return LineWin{line, target, count, 0};
}

}  // namespace

std::int64_t SpinEngine::next(std::int64_t bound) {
    return bound <= 0 ? 0 : static_cast<std::int64_t>(gen_() % static_cast<std::uint64_t>(bound));
}

Grid SpinEngine::draw(const Venue& venue) {
    const auto symbols = venue.symbols();
    Grid grid(venue.layout->reelCount);
    for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
        for (int row = 0; row < venue.layout->rows[reel]; ++row) {
            grid[reel].push_back(symbols[next(static_cast<std::int64_t>(symbols.size()))]);
        }
    }
    return grid;
}

std::vector<std::vector<std::int32_t>> SpinEngine::bonusScript(std::int32_t toWin) {
    // List 0: the amounts the player picks, adding up to toWin; list 1: the amounts left unpicked;
    // list 2: multipliers, written negative as the bonus games read them.
    constexpr int kPicks = 5;
    std::vector<std::int32_t> picks;
    std::int32_t left = toWin;
    for (int i = 0; i < kPicks - 1; ++i) {
        auto share = static_cast<std::int32_t>(next(left / (kPicks - i) + 1));
        picks.push_back(share);
        left -= share;
    }
    picks.push_back(left);
    std::vector<std::int32_t> unpicked;
    for (int i = 0; i < kPicks; ++i) unpicked.push_back(static_cast<std::int32_t>(next(toWin + 1)));
    std::vector<std::int32_t> multipliers;
    for (int i = 0; i < 3; ++i) multipliers.push_back(-static_cast<std::int32_t>(2 + next(4)));
    return {picks, unpicked, multipliers};
}

std::int64_t SpinEngine::linePay(int symbol, int count) {
    static constexpr std::array<std::int64_t, 6> kOrdinary{0, 0, 0, 4, 15, 60};
    static constexpr std::array<std::int64_t, 6> kWild{0, 0, 0, 20, 100, 500};
    if (count < 3 || count > 5) return 0;
    if (symbol == WILD) return kWild[count];
    if (isOrdinary(symbol)) return kOrdinary[count] * (1 + symbol / 3);
    return 0;
}

SpinOutcome SpinEngine::evaluate(const Venue& venue, Grid grid, std::int64_t betPerLine) {
    SpinOutcome out;
    const Layout& layout = *venue.layout;
    int lines = std::min<int>(venue.lines, static_cast<int>(layout.lines.size()));
    std::vector<LineWin> jackpots;
    for (int line = 0; line < lines; ++line) {
        LineWin lw = readLine(venue, grid, line);
        if (lw.symbol == JACKPOT && lw.count == layout.reelCount) {
            jackpots.push_back(lw);
        } else if (lw.symbol == BONUS && lw.count >= 3) {
            out.lines.push_back(lw);
            out.bonus = true;
        } else if (std::int64_t pay = linePay(lw.symbol, lw.count); pay > 0) {
            lw.win = pay * betPerLine;
            out.lineWin += lw.win;
            out.lines.push_back(lw);
        }
    }
    if (!jackpots.empty()) {
        out.jackpot = true;
        out.lines.push_back(jackpots.front());
    }
    for (const auto& reel : grid) out.scatters += static_cast<int>(std::count(reel.begin(), reel.end(), SCATTER));
    if (out.scatters >= 3) out.freeSpinsWon = kFreeSpinsPerScatter * out.scatters;
    out.grid = std::move(grid);
    return out;
}

Grid SpinEngine::forcedGrid(const Venue& venue, Forced kind) {
    Grid grid = losingGrid(venue);
    const int reels = venue.layout->reelCount;
    switch (kind) {
        case Forced::Lose:
            break;
        case Forced::LineWin:
            setLine(venue, grid, 0, 3, 0);
            if (reels > 3) grid[3][venue.layout->lines[0][3]] = 1;
            break;
        case Forced::FiveOfAKind:
            setLine(venue, grid, 0, reels, venue.normalSymbols - 1);
            break;
        case Forced::BigWin:
            // Every line of wilds: far above ten times the total bet on every layout.
            for (auto& reel : grid) std::fill(reel.begin(), reel.end(), static_cast<int>(WILD));
            break;
        case Forced::FreeSpins:
            for (int reel = 0; reel < reels; reel += (reels > 3 ? 2 : 1)) grid[reel][0] = SCATTER;
            break;
        case Forced::Bonus:
            setLine(venue, grid, 0, 3, BONUS);
            break;
        case Forced::Jackpot:
            if (venue.specialSymbols >= 4) setLine(venue, grid, 0, reels, JACKPOT);
            break;
    }
    return grid;
}

}  // namespace testserver

#include "testserver/SpinEngine.h"

#include <algorithm>

namespace testserver {
namespace {

bool isOrdinary(int symbol) { return symbol >= 0 && symbol <= 9; }

// The line's symbol and how many reels from reel 0 carry it. The wild stands in for ordinary
// symbols only; a line of wilds alone pays as wilds.
LineWin readLine(const Venue& venue, const Grid& grid, int line) {
    const Layout& layout = *venue.layout;
    const auto& rows = layout.lines[static_cast<std::size_t>(line)];
    auto cell = [&](int reel) { return grid[static_cast<std::size_t>(reel)][static_cast<std::size_t>(rows[reel])]; };
    int target = WILD;
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        if (cell(reel) != WILD) {
            target = cell(reel);
            break;
        }
    }
    const bool wildCounts = target == WILD || isOrdinary(target);
    int count = 0;
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        if (cell(reel) != target && !(wildCounts && cell(reel) == WILD)) break;
        ++count;
    }
    return LineWin{line, target, count, 0};
}

// A card line pays the columns from column 0 that show the rank of its first card.
LineWin readCardLine(const Venue& venue, const Grid& grid, int line) {
    const auto& rows = venue.layout->lines[static_cast<std::size_t>(line)];
    auto rank = [&](int reel) {
        return cardRank(grid[static_cast<std::size_t>(reel)][static_cast<std::size_t>(rows[reel])]);
    };
    int count = 1;
    while (count < venue.layout->reelCount && rank(count) == rank(0)) ++count;
    return LineWin{line, rank(0), count, 0};
}

SpinOutcome payCards(const Venue& venue, const Grid& grid, std::int64_t betPerLine) {
    SpinOutcome out;
    for (int line = 0; line < venue.lines; ++line) {
        LineWin lw = readCardLine(venue, grid, line);
        if (std::int64_t pay = SpinEngine::cardPay(lw.count); pay > 0) {
            lw.win = pay * betPerLine;
            out.lineWin += lw.win;
            out.lines.push_back(lw);
        }
    }
    // The card table has no bonus symbol: three aces in the middle column open its guess game.
    const auto& middle = grid[2];
    out.bonus = std::all_of(middle.begin(), middle.end(),
                            [](int card) { return cardRank(card) == SpinEngine::kAceRank; });
    return out;
}

}  // namespace

std::int64_t SpinEngine::next(std::int64_t bound) {
    return bound <= 0 ? 0 : static_cast<std::int64_t>(gen_() % static_cast<std::uint64_t>(bound));
}

Grid SpinEngine::draw(const Venue& venue) {
    // Cards are dealt from a shoe of many decks, so a table may show one card more than once.
    const auto values = venue.cellValues();
    Grid grid(static_cast<std::size_t>(venue.layout->reelCount));
    for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
        for (int row = 0; row < venue.layout->rows[reel]; ++row) {
            int value = values[static_cast<std::size_t>(next(static_cast<std::int64_t>(values.size())))];
            // A scatter stays one time in kScatterKeep: drawn as often as the other symbols, three of
            // them would come up in one spin in ten, and the free spins they win would win more free
            // spins faster than they are played, so a series would never end.
            if (value == SCATTER && next(kScatterKeep) != 0) {
                value = values[static_cast<std::size_t>(next(static_cast<std::int64_t>(values.size())))];
                if (value == SCATTER) value = values.front() == SCATTER ? values.back() : values.front();
            }
            grid[static_cast<std::size_t>(reel)].push_back(value);
        }
    }
    return grid;
}

std::vector<int> SpinEngine::drawRow(const Venue& venue, bool noWild) {
    auto values = venue.cellValues();
    if (noWild) values.erase(std::remove(values.begin(), values.end(), static_cast<int>(WILD)), values.end());
    std::vector<int> row;
    for (int reel = 0; reel < venue.layout->reelCount; ++reel)
        row.push_back(values[static_cast<std::size_t>(next(static_cast<std::int64_t>(values.size())))]);
    return row;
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

std::vector<std::vector<std::int32_t>> SpinEngine::circusScript(std::int32_t toWin) {
    constexpr int kBalloons = 12;
    constexpr std::int32_t kShootAll = -1, kSiren = -2, kClown = -3;
    struct Round {
        int taps;        // coin balloons tapped before the end
        bool shootAll;   // else a siren
        int clownAt;     // a tapped clown before this tap, -1 none
    };
    std::vector<Round> rounds;
    int paidSlots = 0;
    for (int k = 0; k < 3; ++k) {
        Round round{static_cast<int>(2 + next(5)), next(2) == 0, -1};
        // At most one clown a round, so the third clown never comes and every round ends by its ender.
        if (k > 0 && next(3) == 0) round.clownAt = static_cast<int>(next(round.taps));
        const int opened = round.taps + 1 + (round.clownAt >= 0 ? 1 : 0);
        paidSlots += round.taps + (round.shootAll ? kBalloons - opened : 0);
        rounds.push_back(round);
    }
    // toWin cut into paidSlots shares, in the order they are read.
    std::vector<std::int32_t> shares;
    std::int32_t left = toWin;
    for (int i = 0; i < paidSlots - 1; ++i) {
        const auto share = static_cast<std::int32_t>(next(2 * left / (paidSlots - i) + 1));
        const std::int32_t taken = std::min(share, left);
        shares.push_back(taken);
        left -= taken;
    }
    shares.push_back(left);
    std::size_t nextShare = 0;
    std::vector<std::vector<std::int32_t>> script;
    for (const Round& round : rounds) {
        std::vector<std::int32_t> list;
        for (int t = 0; t < round.taps; ++t) {
            if (t == round.clownAt) list.push_back(kClown);
            list.push_back(shares[nextShare++]);
        }
        list.push_back(round.shootAll ? kShootAll : kSiren);
        while (static_cast<int>(list.size()) < kBalloons) {
            // The shot balloons pay; the ones a siren shows do not.
            list.push_back(round.shootAll ? shares[nextShare++] : static_cast<std::int32_t>(next(toWin / 4 + 1)));
        }
        script.push_back(std::move(list));
    }
    return script;
}

std::int64_t SpinEngine::linePay(int symbol, int count) {
    static constexpr std::array<std::int64_t, 6> kOrdinary{0, 0, 0, 4, 15, 60};
    static constexpr std::array<std::int64_t, 6> kWild{0, 0, 0, 20, 100, 500};
    if (count < 3 || count > 5) return 0;
    if (symbol == WILD) return kWild[static_cast<std::size_t>(count)];
    if (isOrdinary(symbol)) return kOrdinary[static_cast<std::size_t>(count)] * (1 + symbol / 3);
    return 0;
}

std::int64_t SpinEngine::cardPay(int count) {
    // Five of a rank stays below ten times the total bet of the card table's 20 lines.
    static constexpr std::array<std::int64_t, 6> kCardPays{0, 0, 0, 5, 25, 100};
    return count < 3 || count > 5 ? 0 : kCardPays[static_cast<std::size_t>(count)];
}

Grid SpinEngine::growBigIcons(const Venue& venue, Grid grid) {
    if (!venue.bigIcons()) return grid;
    constexpr int kFirst = 1;  // the block's first column is reel 1
    constexpr int kColumns = 3;
    const int rows = venue.layout->rows[kFirst];
    std::vector<std::vector<bool>> covered(kColumns, std::vector<bool>(static_cast<std::size_t>(rows), false));
    for (int row = 0; row < rows; ++row) {
        if (covered[0][static_cast<std::size_t>(row)]) continue;
        const int corner = grid[kFirst][static_cast<std::size_t>(row)];
        const int size = venue.bigIconSize(corner);
        for (int c = 0; c < std::min(size, kColumns); ++c) {
            for (int r = row; r < std::min(row + size, rows); ++r) {
                if (c == 0 && r == row) continue;
                grid[static_cast<std::size_t>(kFirst + c)][static_cast<std::size_t>(r)] = corner;
                covered[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = true;
            }
        }
    }
    return grid;
}

Grid SpinEngine::sinkWilds(const Venue& venue, Grid grid) {
    if (!venue.sinksWilds()) return grid;
    for (auto& reel : grid) {
        if (!reel.empty() && reel.back() == WILD) std::fill(reel.begin(), reel.end(), static_cast<int>(WILD));
    }
    return grid;
}

std::optional<CellRef> SpinEngine::firstWild(const Grid& grid) {
    std::size_t rows = 0;
    for (const auto& reel : grid) rows = std::max(rows, reel.size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t reel = 0; reel < grid.size(); ++reel) {
            if (row < grid[reel].size() && grid[reel][row] == WILD)
                return CellRef{static_cast<int>(row), static_cast<int>(reel)};
        }
    }
    return std::nullopt;
}

Grid SpinEngine::clearRow(Grid grid, int row, const std::vector<int>& top) {
    for (std::size_t reel = 0; reel < grid.size(); ++reel) {
        auto& column = grid[reel];
        if (row < 0 || row >= static_cast<int>(column.size())) continue;
        column.erase(column.begin() + row);
        column.push_back(top[reel]);
    }
    return grid;
}

SpinOutcome SpinEngine::pay(const Venue& venue, const Grid& shown, std::int64_t betPerLine) {
    SpinOutcome out = venue.cardTable() ? payCards(venue, shown, betPerLine) : SpinOutcome{};
    out.shown = shown;
    if (venue.cardTable()) return out;
    const Layout& layout = *venue.layout;
    const int lines = std::min<int>(venue.lines, static_cast<int>(layout.lines.size()));
    std::vector<LineWin> jackpots;
    for (int line = 0; line < lines; ++line) {
        LineWin lw = readLine(venue, shown, line);
        if (lw.symbol == JACKPOT && lw.count == layout.reelCount) {
            jackpots.push_back(lw);
        } else if (lw.symbol == BONUS && lw.count >= 3) {
            out.lines.push_back(lw);
            out.bonus = true;
        } else if (std::int64_t linePays = linePay(lw.symbol, lw.count); linePays > 0) {
            lw.win = linePays * betPerLine;
            out.lineWin += lw.win;
            out.lines.push_back(lw);
        }
    }
    if (!jackpots.empty()) {
        out.jackpot = true;
        out.lines.push_back(jackpots.front());
    }
    for (const auto& reel : shown) out.scatters += static_cast<int>(std::count(reel.begin(), reel.end(), SCATTER));
    if (out.scatters >= 3) out.freeSpinsWon = kFreeSpinsPerScatter * out.scatters;
    return out;
}

SpinOutcome SpinEngine::evaluate(const Venue& venue, Grid grid, std::int64_t betPerLine) {
    Grid sent = growBigIcons(venue, std::move(grid));
    SpinOutcome out = pay(venue, sinkWilds(venue, sent), betPerLine);
    out.grid = std::move(sent);
    return out;
}

}  // namespace testserver

#include "testserver/Branches.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace testserver {
namespace {

// Every forced grid is paid at a bet of 1 per line while it is built; pays scale with the bet, so the
// multiples of the total bet hold at any bet.
constexpr std::int64_t kUnitBet = 1;

bool threeByThree(const Venue& venue) { return venue.layout->reelCount == 3; }

bool anySpecial(const Grid& grid) {
    return std::any_of(grid.begin(), grid.end(),
                       [](const auto& reel) { return std::any_of(reel.begin(), reel.end(), [](int s) { return s > 9; }); });
}

int countOf(const Grid& grid, int symbol) {
    int n = 0;
    for (const auto& reel : grid) n += static_cast<int>(std::count(reel.begin(), reel.end(), symbol));
    return n;
}

// Reels 0 and 1 never share a symbol and there is no wild, so no pay line can win; on the card table
// columns 0 and 1 never share a rank and the middle column holds no ace.
Grid losingGrid(const Venue& venue) {
    const Layout& layout = *venue.layout;
    Grid grid(static_cast<std::size_t>(layout.reelCount));
    for (int reel = 0; reel < layout.reelCount; ++reel) {
        for (int row = 0; row < layout.rows[reel]; ++row) {
            if (venue.cardTable()) {
                static constexpr std::array<int, 5> kFirstRank{2, 5, 8, 11, 11};
                grid[reel].push_back(cardOf(kFirstRank[static_cast<std::size_t>(reel)] + row % 3, reel % 4));
                continue;
            }
            grid[reel].push_back(reel == 0 ? row % 3 : reel == 1 ? 3 + row % 3 : (row + reel) % venue.normalSymbols);
        }
    }
    return grid;
}

// The losing grid every branch starts from. On the 3x3 layout a scatter stands in the top right
// corner, because a 3x3 result of ordinary symbols alone is a fruit special to the client.
Grid baseGrid(const Venue& venue, bool fruitSpecial = false) {
    Grid grid = losingGrid(venue);
    if (threeByThree(venue) && !fruitSpecial) grid[2][2] = SCATTER;
    return grid;
}

// Puts `value` on the first `count` reels of a pay line: a symbol, or on the card table a rank.
Grid place(const Venue& venue, Grid grid, int line, int count, int value) {
    const auto& rows = venue.layout->lines[static_cast<std::size_t>(line)];
    for (int reel = 0; reel < count; ++reel) grid[reel][rows[reel]] = venue.cardTable() ? cardOf(value, reel % 4) : value;
    return grid;
}

std::vector<int> ordinaryValues(const Venue& venue) {
    std::vector<int> out;
    if (venue.cardTable()) {
        for (int rank = 2; rank <= SpinEngine::kAceRank; ++rank) out.push_back(rank);
    } else {
        for (int s = 0; s < venue.normalSymbols; ++s) out.push_back(s);
    }
    return out;
}

bool fiveOfAKind(const Venue& venue, const SpinOutcome& o) {
    return std::any_of(o.lines.begin(), o.lines.end(),
                       [&](const LineWin& l) { return l.count == 5 && (venue.cardTable() || l.symbol <= WILD); });
}

// Nothing that would take the client's presentation down another road first.
bool plain(const Venue& venue, const SpinOutcome& o) {
    return !o.bonus && !o.jackpot && o.freeSpinsWon == 0 && (!threeByThree(venue) || anySpecial(o.shown));
}

bool scatterPairOnReelsZeroAndOne(const Grid& grid) {
    const auto has = [&](std::size_t reel) { return std::count(grid[reel].begin(), grid[reel].end(), SCATTER) == 1; };
    return countOf(grid, SCATTER) == 2 && has(0) && has(1);
}

bool sinkShows(const Venue& venue, const SpinOutcome& o) {
    const bool sinking = std::any_of(o.grid.begin(), o.grid.end(), [](const auto& reel) {
        return reel.back() == WILD && std::count(reel.begin(), reel.end(), WILD) < static_cast<long>(reel.size());
    });
    return sinking && o.lineWin > SpinEngine::pay(venue, o.grid, kUnitBet).lineWin;
}

bool shows(const Venue& venue, Forced kind, const SpinOutcome& o, int chainLength) {
    const std::int64_t totalBet = kUnitBet * venue.lines;
    const bool five = fiveOfAKind(venue, o);
    const bool clean = plain(venue, o);
    switch (kind) {
        case Forced::Lose:
        case Forced::LevelUp:
            return o.lines.empty() && clean;
        case Forced::LineWin:
            return o.lineWin > 0 && o.lineWin < 10 * totalBet && !five && clean;
        case Forced::FiveOfAKind:
            return five && o.lineWin < 10 * totalBet && clean;
        case Forced::BigWin:
            return o.lineWin >= 10 * totalBet && o.lineWin < 20 * totalBet && !five && clean;
        case Forced::MegaWin:
            return o.lineWin >= 20 * totalBet && !five && clean;
        case Forced::FreeSpins:
            return o.freeSpinsWon > 0 && !o.bonus && !o.jackpot;
        case Forced::Bonus:
            return o.bonus && !o.jackpot && o.freeSpinsWon == 0;
        case Forced::Jackpot:
            return o.jackpot && !o.bonus && o.freeSpinsWon == 0;
        case Forced::FruitSpecial:
            return !anySpecial(o.shown) && o.lineWin > 0;
        case Forced::Anticipation:
            return scatterPairOnReelsZeroAndOne(o.shown) && o.lines.empty() && clean;
        case Forced::Sink:
            return sinkShows(venue, o) && clean;
        case Forced::ExpSymbol:
            return countOf(o.shown, SPECIAL4) > 0 && o.lines.empty() && clean;
        case Forced::NinjaChain:
            return countOf(o.grid, WILD) == chainLength - 1 && o.lines.empty() && clean;
    }
    return false;
}

// The first of the candidates, in the order given, whose paid result shows the branch.
using Candidates = std::function<bool(const std::function<bool(const Grid&)>&)>;

std::optional<Grid> firstShowing(const Venue& venue, Forced kind, int chainLength, const Candidates& candidates) {
    std::optional<Grid> found;
    candidates([&](const Grid& grid) {
        if (!shows(venue, kind, SpinEngine::evaluate(venue, grid, kUnitBet), chainLength)) return false;
        found = grid;
        return true;
    });
    return found;
}

Candidates single(Grid grid) {
    return [grid](const auto& visit) { return visit(grid); };
}

// Runs of `count` of each value on each pay line, line 0 first.
Candidates runs(const Venue& venue, Grid base, int count) {
    return [&venue, base, count](const auto& visit) {
        for (int line = 0; line < venue.lines; ++line) {
            for (int value : ordinaryValues(venue)) {
                if (visit(place(venue, base, line, count, value))) return true;
            }
        }
        return false;
    };
}

// Big and mega wins: runs are laid on the pay lines in turn, each kept when it raises the win while
// the result stays plain, below the upper bound and without five of a kind (which would take the card
// table's presentation down its own road), until the win reaches the lower bound. Symbols that grow
// into big icons are left out: their squares would undo the runs laid before.
std::optional<Grid> climb(const Venue& venue, std::int64_t lowest, std::int64_t below) {
    std::vector<int> values = ordinaryValues(venue);
    if (!venue.cardTable()) values.push_back(WILD);
    std::erase_if(values, [&](int v) { return !venue.cardTable() && venue.bigIconSize(v) != 1; });
    const int longest = std::min(4, venue.layout->reelCount);
    Grid grid = baseGrid(venue);
    std::int64_t reached = 0;
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds && reached < lowest; ++round) {
        bool moved = false;
        for (int line = 0; line < venue.lines && reached < lowest; ++line) {
            for (int value : values) {
                for (int count = longest; count >= 3 && reached < lowest; --count) {
                    Grid next = place(venue, grid, line, count, value);
                    const SpinOutcome o = SpinEngine::evaluate(venue, next, kUnitBet);
                    if (o.lineWin <= reached || o.lineWin >= below || !plain(venue, o) || fiveOfAKind(venue, o)) continue;
                    reached = o.lineWin;
                    grid = std::move(next);
                    moved = true;
                }
            }
        }
        if (!moved) break;
    }
    return reached >= lowest ? std::optional<Grid>(grid) : std::nullopt;
}

std::optional<Grid> build(const Venue& venue, Forced kind, int chainLength) {
    const std::int64_t totalBet = kUnitBet * venue.lines;
    const int reels = venue.layout->reelCount;
    Grid grid = baseGrid(venue);
    switch (kind) {
        case Forced::Lose:
        case Forced::LevelUp:
            return firstShowing(venue, kind, 0, single(grid));
        case Forced::LineWin:
            return firstShowing(venue, kind, 0, runs(venue, grid, 3));
        case Forced::FiveOfAKind:
            return firstShowing(venue, kind, 0, runs(venue, grid, reels));
        case Forced::FruitSpecial:
            return firstShowing(venue, kind, 0, runs(venue, baseGrid(venue, true), 3));
        case Forced::BigWin:
            return climb(venue, 10 * totalBet, 20 * totalBet);
        case Forced::MegaWin:
            return climb(venue, 20 * totalBet, std::numeric_limits<std::int64_t>::max());
        case Forced::FreeSpins:
            for (int reel = 0; reel < reels; reel += (reels > 3 ? 2 : 1)) grid[reel][0] = SCATTER;
            return firstShowing(venue, kind, 0, single(grid));
        case Forced::Bonus:
            if (venue.cardTable()) {
                for (int row = 0; row < venue.layout->rows[2]; ++row) grid[2][row] = cardOf(SpinEngine::kAceRank, row);
                // Aces from column 0 on the first line too: the guess game stakes the spin's win.
                return firstShowing(venue, kind, 0, single(place(venue, grid, 0, 2, SpinEngine::kAceRank)));
            }
            return firstShowing(venue, kind, 0, single(place(venue, grid, 0, 3, BONUS)));
        case Forced::Jackpot:
            return firstShowing(venue, kind, 0, single(place(venue, grid, 0, reels, JACKPOT)));
        case Forced::Anticipation:
            grid[0][0] = SCATTER;
            grid[1][0] = SCATTER;
            return firstShowing(venue, kind, 0, single(grid));
        case Forced::Sink:
            // A wild on top of reel 1 and reel 2 matching reel 0 on a line below it: the line pays
            // only once the wild has sunk.
            return firstShowing(venue, kind, 0, [&venue, grid](const auto& visit) {
                const int top = venue.layout->rows[1] - 1;
                for (int line = 0; line < venue.lines; ++line) {
                    const auto& rows = venue.layout->lines[static_cast<std::size_t>(line)];
                    if (rows[1] == top) continue;
                    Grid g = grid;
                    g[1][top] = WILD;
                    g[2][rows[2]] = g[0][rows[0]];
                    if (visit(g)) return true;
                }
                return false;
            });
        case Forced::ExpSymbol:
            grid[2][0] = SPECIAL4;
            return firstShowing(venue, kind, 0, single(grid));
        case Forced::NinjaChain:
            // The first wild clears row 0; a second wild one row up falls into row 0 and clears it
            // again. The chain's new top rows carry no wild, so it ends where it was asked to.
            if (chainLength >= 2) grid[2][0] = WILD;
            if (chainLength >= 3) grid[3][1] = WILD;
            return firstShowing(venue, kind, chainLength, single(grid));
    }
    return std::nullopt;
}

}  // namespace

std::string_view forcedName(Forced kind) {
    switch (kind) {
        case Forced::Lose: return "Lose";
        case Forced::LineWin: return "LineWin";
        case Forced::FiveOfAKind: return "FiveOfAKind";
        case Forced::BigWin: return "BigWin";
        case Forced::MegaWin: return "MegaWin";
        case Forced::FreeSpins: return "FreeSpins";
        case Forced::Bonus: return "Bonus";
        case Forced::Jackpot: return "Jackpot";
        case Forced::FruitSpecial: return "FruitSpecial";
        case Forced::Anticipation: return "Anticipation";
        case Forced::LevelUp: return "LevelUp";
        case Forced::Sink: return "Sink";
        case Forced::ExpSymbol: return "ExpSymbol";
        case Forced::NinjaChain: return "NinjaChain";
    }
    return "?";
}

bool canHave(const Venue& venue, Forced kind) {
    switch (kind) {
        case Forced::Lose:
        case Forced::LineWin:
        case Forced::BigWin:
        case Forced::MegaWin:
        case Forced::Bonus:
        case Forced::LevelUp:
            return true;
        case Forced::FiveOfAKind:
            return !threeByThree(venue);
        case Forced::FreeSpins:
            return !venue.cardTable();
        case Forced::Jackpot:
            return venue.owns(JACKPOT) && !venue.cardTable();
        case Forced::FruitSpecial:
            return threeByThree(venue);
        case Forced::Anticipation:
            // The 3x3 machines, the big-icon block and the card table never spin on longer.
            return !threeByThree(venue) && !venue.bigIcons() && !venue.cardTable();
        case Forced::Sink:
            return venue.sinksWilds();
        case Forced::ExpSymbol:
            return venue.owns(SPECIAL4);
        case Forced::NinjaChain:
            return venue.cascades();
    }
    return false;
}

bool spinsVenue(const std::string& command, const Venue& venue) {
    if (command == "champ/spin") return venue.tournament();
    if (command == "game/ninja") return venue.cascades();
    if (command == "game/spin") return !venue.tournament() && !venue.cascades();
    return false;
}

std::optional<Grid> forcedGrid(const Venue& venue, Forced kind, int chainLength) {
    if (!canHave(venue, kind)) return std::nullopt;
    if ((kind == Forced::NinjaChain) != (chainLength != 0)) return std::nullopt;
    if (kind == Forced::NinjaChain && (chainLength < 1 || chainLength > kLongestChain)) return std::nullopt;
    return build(venue, kind, chainLength);
}

}  // namespace testserver

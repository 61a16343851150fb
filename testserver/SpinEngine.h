#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "testserver/Venues.h"

namespace testserver {

// Symbols on the reels: one list per reel, reel 0 first, entry k the visible row k from the bottom.
using Grid = std::vector<std::vector<int>>;

// One paying (or bonus-starting) pay line.
struct LineWin {
    int line = 0;
    int symbol = 0;
    int count = 0;
    std::int64_t win = 0;
};

// What a grid pays by the server's own pay table.
struct SpinOutcome {
    Grid grid;
    std::vector<LineWin> lines;  // ordinary and bonus lines in line order; the jackpot line last
    std::int64_t lineWin = 0;
    int scatters = 0;
    int freeSpinsWon = 0;
    bool bonus = false;
    bool jackpot = false;
};

// Branches a test can ask the reels for, so that every road of the client's presentation is
// reachable without hunting for a lucky seed.
enum class Forced { Lose, LineWin, FiveOfAKind, BigWin, FreeSpins, Bonus, Jackpot };

// Draws reels from a seeded generator and pays them. The same seed gives the same grids.
class SpinEngine {
public:
    explicit SpinEngine(std::uint64_t seed) : gen_(seed) {}

    Grid draw(const Venue& venue);
    // A bonus script: lists of coin amounts and multipliers whose picks add up to toWin.
    std::vector<std::vector<std::int32_t>> bonusScript(std::int32_t toWin);
    std::int64_t next(std::int64_t bound);

    static SpinOutcome evaluate(const Venue& venue, Grid grid, std::int64_t betPerLine);
    // A grid that reaches the asked branch on pay line 0 (or, for free spins, by scatters).
    static Grid forcedGrid(const Venue& venue, Forced kind);
    // Pay of one line in units of the bet per line.
    static std::int64_t linePay(int symbol, int count);

    static constexpr int kFreeSpinsPerScatter = 5;

private:
    std::mt19937_64 gen_;
};

}  // namespace testserver

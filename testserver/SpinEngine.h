#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "testserver/Venues.h"

namespace testserver {

// Symbols on the reels: one list per reel, reel 0 first, entry k the visible row k from the bottom.
// On the card table the entries are card ids.
using Grid = std::vector<std::vector<int>>;

// One paying (or bonus-starting, or jackpot) pay line. On the card table `symbol` is the rank of the
// matched cards and `count` the number of columns, from column 0, that belong to the win.
struct LineWin {
    int line = 0;
    int symbol = 0;
    int count = 0;
    std::int64_t win = 0;

    bool operator==(const LineWin&) const = default;
};

// What a grid pays by the server's own pay table.
struct SpinOutcome {
    Grid grid;   // as the reply sends it
    Grid shown;  // as the client shows it once the reels stop, and as the server pays it
    std::vector<LineWin> lines;  // ordinary and bonus lines in line order; the jackpot line last
    std::int64_t lineWin = 0;
    int scatters = 0;
    int freeSpinsWon = 0;
    bool bonus = false;
    bool jackpot = false;
};

// The first wild of a grid, scanning row 0 upwards and, within a row, reel 0 first.
struct CellRef {
    int row = 0;
    int reel = 0;
};

// Draws reels from a seeded generator and pays them. The same seed gives the same grids.
class SpinEngine {
public:
    explicit SpinEngine(std::uint64_t seed) : gen_(seed) {}

    Grid draw(const Venue& venue);
    // The new top row of a cascade, one cell per reel; without the wild when `noWild`.
    std::vector<int> drawRow(const Venue& venue, bool noWild);
    // A bonus script: lists of coin amounts and multipliers whose picks add up to toWin.
    std::vector<std::vector<std::int32_t>> bonusScript(std::int32_t toWin);
    // The circus balloons: three rounds of 12 values in tap order, each ended by a shoot-all (-1,
    // the rest of the train paid) or a siren (-2, the rest shown unpaid), a clown (-3) now and then;
    // the paid values add up to toWin.
    std::vector<std::vector<std::int32_t>> circusScript(std::int32_t toWin);
    // The garden (list 1: five waterings, then four unread) and the carnival (kinds, values).
    std::vector<std::vector<std::int32_t>> gardenScript(std::int32_t toWin);
    std::vector<std::vector<std::int32_t>> carnieScript(std::int32_t toWin);
    // The supermarket: [scissors 1 to 9, the two other boards' counts] and nine cut values (coins, or
    // a multiplier written negative) whose first cuts make toWin.
    std::vector<std::vector<std::int32_t>> supermarketScript(std::int32_t toWin);
    // The black market: twelve kinds (1 money, 2 multiplier, 0 clock) and twelve values; the third
    // clock ends the game and the opened boxes make toWin.
    std::vector<std::vector<std::int32_t>> blackmarketScript(std::int32_t toWin);
    // The night club: the picks' amounts, adding up to toWin, then the 0 that ends the game.
    std::vector<std::vector<std::int32_t>> nightclubScript(std::int32_t toWin);
    // The gymnasium: three amounts of at most the cup's capacity, and [cup, tube] capacities, so that
    // the amounts' sum times the tube's multiplier is toWin.
    std::vector<std::vector<std::int32_t>> gymnasiumScript(std::int32_t toWin);
    // The ninja: three results, each among its wheel's eight values (lists 1 to 3); the coin results
    // times the multipliers (a result v <= 0 multiplies by -v) make toWin.
    std::vector<std::vector<std::int32_t>> ninjaScript(std::int32_t toWin);
    // The cruise ship: nine outcomes in tap order (0 battery, 1 to 3 a point token, -2 x2) with the
    // third battery within them, [kind 1, 2, 3 coins, stop segment] and eighteen wheel labels; the
    // tokens before the third battery make toWin.
    std::vector<std::vector<std::int32_t>> cruiseScript(std::int32_t toWin);
    // The card table's double-up: the faces of its five cards (0 and 1 red, 2 and 3 black).
    std::vector<std::vector<std::int32_t>> cardScript(std::int32_t toWin);
    // The tournament rocks: up to eight kinds (0 nothing, 1 mine, 2 gold, 3 gem) and the four kinds'
    // values; the rocks' values add up to toWin whatever order they break in.
    std::vector<std::vector<std::int32_t>> championScript(std::int32_t toWin);
    // The arcade cannon: five values in firing order, coins (1 or more) or a multiplier (below 1,
    // written negative); the coins times the multipliers make toWin.
    std::vector<std::vector<std::int32_t>> arcadeScript(std::int32_t toWin);
    // The cinema's and the wine bar's wheels: [coins, -multiplier], then the coin wheel's and the
    // multiplier wheel's values (6 each, or 20), coins times multiplier making toWin.
    std::vector<std::vector<std::int32_t>> cinemaScript(std::int32_t toWin);
    std::vector<std::vector<std::int32_t>> wineBarScript(std::int32_t toWin);
    std::vector<std::vector<std::int32_t>> wheelScript(std::int32_t toWin, int segments);
    // The aquarium: four lists of 6, 5, 4 and 3 prizes; the first of each is the tapped fish's, and
    // those four make toWin.
    std::vector<std::vector<std::int32_t>> aquariumScript(std::int32_t toWin);
    // The fruit stand: results in tap order (coins, a multiplier written negative, 0 a bad fruit) that
    // end at the third 0 or the list's last within sixteen taps, coins times multiplier toWin.
    std::vector<std::vector<std::int32_t>> fruitScript(std::int32_t toWin);
    // The Egypt catch game: [the bomb's 0 and the values of kinds 1 to 3], then six rows of two to
    // four kinds, a bomb in one of the last two. The player's caught total is what is paid:
    // egyptPay gives it when it is a whole number from 0 to toWin, else nothing.
    std::vector<std::vector<std::int32_t>> egyptScript(std::int32_t toWin);
    static std::optional<std::int32_t> egyptPay(double claim, std::int32_t toWin);
    std::int64_t next(std::int64_t bound);

    // Pays a drawn or scenario grid: the grid is sent as the reels will show it (big icons grown)
    // and paid as the client shows it after the stop (sinking wilds sunk).
    static SpinOutcome evaluate(const Venue& venue, Grid grid, std::int64_t betPerLine);
    // Pays a grid as it stands, without growing or sinking anything.
    static SpinOutcome pay(const Venue& venue, const Grid& shown, std::int64_t betPerLine);

    // Reels 1-3 of a big-icon venue as the block shows the result rows: bottom-up, a first-column
    // symbol that grows covers its square (cut at the top row) with itself, and a covered cell is
    // no corner of its own. Other venues: the grid unchanged.
    static Grid growBigIcons(const Venue& venue, Grid grid);
    // In the sinking-wild venue a reel whose top row is a wild becomes wild all through.
    static Grid sinkWilds(const Venue& venue, Grid grid);

    static std::optional<CellRef> firstWild(const Grid& grid);
    // The next result of a cascade: `row` taken out of every reel, the rows above moved down and
    // `top` entering as the new top row.
    static Grid clearRow(Grid grid, int row, const std::vector<int>& top);

    // Pay of one line in units of the bet per line, by the server's own table: three to five of an
    // ordinary symbol or of the wild. The other specials pay no line of their own: the scatters give
    // free spins, three bonus symbols on a line a bonus game, a full line of jackpot symbols the pool,
    // and the experience symbol only shows its overlay.
    static std::int64_t linePay(int symbol, int count);
    // Pay of a card line of `count` columns of one rank, in units of the bet per line.
    static std::int64_t cardPay(int count);

    static constexpr int kFreeSpinsPerScatter = 5;
    static constexpr int kScatterKeep = 4;
    static constexpr int kAceRank = 14;

private:
    std::mt19937_64 gen_;
};

}  // namespace testserver

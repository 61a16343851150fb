#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace testserver {

// Symbol ids as the client reads them: ordinary 0-9, then the specials from 10 in this order.
enum Symbol : int {
    WILD = 10,
    SCATTER = 11,
    BONUS = 12,
    JACKPOT = 13,
    SPECIAL4 = 14,
    SPECIAL5 = 15,
};

// One reel layout: visible rows per reel and its pay lines (a row index per reel, row 0 at the
// bottom).
struct Layout {
    std::string_view name;
    int reelCount;
    std::array<int, 5> rows;
    std::vector<std::array<int, 5>> lines;
};

// One machine the client can enter.
struct Venue {
    int id;
    int lines;
    int normalSymbols;
    int specialSymbols;
    int bigIconType;  // 0 none; 1-3 the row of the big-icon size table its reels 1-3 grow by
    const Layout* layout;
    int world;

    bool tournament() const { return id >= 1000; }
    // The symbols this venue draws: its ordinary ids, then its specials from the wild on.
    std::vector<int> symbols() const;
    bool owns(int symbol) const;

    // The card table deals playing cards instead of symbols.
    bool cardTable() const { return id == 6; }
    // A spin is a chain of results, each clearing the row of its first wild.
    bool cascades() const { return id == 9; }
    // A wild landing in the top row of a reel sinks and turns the whole reel wild.
    bool sinksWilds() const { return id == 11; }
    bool bigIcons() const { return bigIconType > 0; }
    // What a result cell may hold: the card ids on the card table, the venue's symbols elsewhere.
    std::vector<int> cellValues() const;
    // The square a symbol grows to in the first block column: 1 stays one cell, 2 or 3 grows to a
    // square, -1 never shows in the block. 1 for every symbol in venues without big icons.
    int bigIconSize(int symbol) const;
};

// Playing cards of the card table: id 0-51, suit id % 4, rank id / 4 + 2 (2 to 14, the ace).
constexpr int kCards = 52;
constexpr int cardRank(int card) { return card / 4 + 2; }
constexpr int cardOf(int rank, int suit) { return (rank - 2) * 4 + suit; }

// The venue with this id, or null.
const Venue* findVenue(int id);
// Every venue in catalogue order.
const std::vector<Venue>& allVenues();

}  // namespace testserver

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
    const Layout* layout;
    int world;

    bool tournament() const { return id >= 1000; }
    // The symbols this venue draws: its ordinary ids, then its specials from the wild on.
    std::vector<int> symbols() const;
};

// The venue with this id, or null.
const Venue* findVenue(int id);
// Every venue in catalogue order.
const std::vector<Venue>& allVenues();

}  // namespace testserver

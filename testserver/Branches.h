#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testserver/SpinEngine.h"

namespace testserver {

// Branches a test can ask the reels for, so that every road of the client's presentation is
// reachable without hunting for a lucky seed.
enum class Forced {
    Lose,          // nothing won; on the 3x3 layout one special symbol in view, so it is no fruit special
    LineWin,       // an ordinary line win below ten times the total bet
    FiveOfAKind,   // five of a kind below ten times the total bet
    BigWin,        // from ten up to under twenty times the total bet
    MegaWin,       // twenty times the total bet and more
    FreeSpins,     // three scatters or more
    Bonus,         // a bonus game
    Jackpot,       // a line of jackpot symbols: the venue's pool
    FruitSpecial,  // the 3x3 venues: only ordinary symbols in view, with a line win
    Anticipation,  // a scatter pair completed on reel 1
    LevelUp,       // a spin that ends the player's level
    Sink,          // the sinking-wild venue: a wild on top of a reel that pays as a column of wilds
    ExpSymbol,     // the experience venues: the experience symbol in view
    NinjaChain,    // the cascading venue: a chain of a given number of results
};

constexpr int kLongestChain = 3;

std::string_view forcedName(Forced kind);

// Whether the venue's machine has the branch at all.
bool canHave(const Venue& venue, Forced kind);
// Whether a spin command spins the venue: "game/ninja" the cascading venue, "game/spin" every other
// ordinary venue, "champ/spin" the tournament venues.
bool spinsVenue(const std::string& command, const Venue& venue);

// The first grid of a spin that shows the branch in the venue (before big icons grow; the engine's
// evaluate gives what is sent and paid). A chain's later grids follow from it by the clearing rule.
// Null when the venue cannot have the branch.
std::optional<Grid> forcedGrid(const Venue& venue, Forced kind, int chainLength = 0);

}  // namespace testserver

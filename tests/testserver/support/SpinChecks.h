#pragma once

// Spin results read the way the client reads them, for the tests of the server's spin replies. The
// client's rules (big icons, sinking wilds, cascades, the card line layout) are written out here
// from the client's side, so a server that does otherwise fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "Wire.h"
#include "testserver/SpinEngine.h"
#include "testserver/Venues.h"

namespace spinchecks {

using testserver::Grid;
using testserver::LineWin;
using testserver::Venue;

// The grid as the client's reels show it after the stop: the big-icon block grown by the venue's size
// row, a wild on top of a reel of the sinking-wild venue sunk through it.
Grid shownByClient(const Venue& venue, const Grid& slot);

// One lineWinInfo entry read as line, symbol, match count and win (on the card table the count is the
// number of columns flagged, which must run from column 0).
std::optional<LineWin> readEntry(const Venue& venue, const std::vector<std::int32_t>& entry);

// The result fits the venue's entry: its reels and rows, only symbols (or cards) the venue has, line
// entries of the venue's form below its line count, each paying its pay times the bet per line, and
// spinWin, totalWin and lineWin adding up.
::testing::AssertionResult fitsEntry(const Venue& venue, const wire::dao::SpinResponse& r, std::int64_t betPerLine);

// The lines paid are those the shown grid pays.
::testing::AssertionResult paidAsShown(const Venue& venue, const wire::dao::SpinResponse& r, std::int64_t betPerLine);

// A cascade: one to three results, each but the last showing a wild and followed by its grid with the
// row of that first wild cleared; a chain shorter than three ends on a result without a wild; the later
// results are free.
::testing::AssertionResult followsChainRule(const Venue& venue, const std::vector<wire::dao::SpinResponse>& chain);

// Every result of a reply fits, is paid as shown and, in the cascading venue, chains by the rule.
::testing::AssertionResult wellFormed(const Venue& venue, const std::vector<wire::dao::SpinResponse>& results,
                                      std::int64_t betPerLine);

int count(const Grid& grid, int symbol);
// The square a symbol grows to in the first block column of the venue (1 outside the big-icon venues).
int bigIconSize(const Venue& venue, int symbol);
bool fiveOfAKind(const Venue& venue, const wire::dao::SpinResponse& r);

}  // namespace spinchecks

#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// The spin-result evaluator over JSON lines. Each input line is an object
//   {"venueId": int, "totalBet": int, "spinResponseListCount": int (optional, 0), "reply": {...}}
// where "reply" is a spin result by the wire schema's field names. The result is fitted to the venue
// by the reply check, stored as the latest spin reply (and `spinResponseListCount` copies of it as
// the latest cascade), classified, and asked every predicate. Each input line gives one output line:
// the input's other keys as they came, then every flag, `firstExcitedReel`, the predicates with the
// row and reel `isNinja` wrote (null when it wrote none), and `replyFaults`, what the check changed.
// A line that cannot be read (not an object, an unknown venue, a field the reply does not have, a
// value of the wrong type) gives {"error": why} after the other keys. Blank lines are skipped.
//
// The reply check's stand-ins are random; the game's random numbers are seeded with `seed` before
// every line, so each line's output depends on that line alone.
//
// Returns false when any line gave an error.
bool evaluateJsonLines(std::istream& in, std::ostream& out, std::uint32_t seed);

// One line of the above.
std::string evaluateJsonLine(const std::string& line, std::uint32_t seed, bool& ok);

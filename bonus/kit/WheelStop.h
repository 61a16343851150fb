#pragma once

#include <cstdint>
#include <vector>

class ITurnplate;

// How the prize-wheel games stop a wheel on the segment the script names: four whole turns, then the
// segment's index and a random share of a segment, so the pointer never rests on a border.
namespace wheelstop {

inline constexpr int kTurns = 4;

// The share of a segment past its start where the wheel may rest: [from, to).
struct Spread {
    double from;
    double to;
};
inline constexpr Spread kWide{0.1, 0.9};
inline constexpr Spread kNarrow{0.3, 0.7};

// The first place of `value` in `values`; -1 when it is not there (the wheel then rests in the
// last segment, one before segment 0).
int indexOf(const std::vector<std::int32_t>& values, std::int32_t value);

// Turns the wheel by kTurns and `index` + r segments, r drawn from the shared random source in the
// spread. Returns the segments given to the wheel (index + r).
float spinTo(ITurnplate& wheel, int index, Spread spread = kWide);

}  // namespace wheelstop

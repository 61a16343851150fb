#pragma once

#include <functional>

namespace engine {

// The wall clock as the game reads it: milliseconds since the epoch. Tests put their own source in
// its place so that deadlines and day counters run on a time they control.
class WallClock {
public:
    static long long nowMillis();
    // Replaces the system clock until reset(); an empty source means the system clock.
    static void setSource(std::function<long long()> source);
    static void reset();
};

}  // namespace engine

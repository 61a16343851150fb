/*
 * Draws all random numbers from one shared generator, so each draw moves the sequence on for every
 * caller. The ranged forms scale a single draw and do not check their bounds.
 */
#include "core/utils/RandomUtil.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_01.hpp>

#include "platform/base/WallClock.h"

namespace {

struct Source {
    boost::random::mt19937 generator{static_cast<std::uint32_t>(engine::WallClock::nowMillis() / 1000)};
    // One 32-bit draw per value, scaled by 2^-32.
    boost::random::uniform_01<double> unit;
};

Source& source() {
    // Built on the first call, so a static initialiser elsewhere that runs earlier can already
    // draw.
    static Source shared;
    return shared;
}

// Seeds the source at static initialisation, as the launch time.
[[maybe_unused]] const bool g_seededAtLaunch = (source(), true);

}  // namespace

double RandomUtil::nextReal() {
    Source& s = source();
    return s.unit(s.generator);
}

double RandomUtil::nextReal(const double& max) { return nextReal() * max; }

double RandomUtil::nextReal(const double& a, const double& b) { return a + (b - a) * nextReal(); }

int RandomUtil::nextInt(const int& n) { return static_cast<int>(nextReal() * n); }

// The sum is truncated, not the scaled draw: nextInt(-2, 2) with a draw of 0.4 reaches -0.4 and
// gives 0.
int RandomUtil::nextInt(const int& a, const int& b) { return static_cast<int>(a + (b - a) * nextReal()); }

void RandomUtil::seed(std::uint32_t value) {
    Source& s = source();
    s.generator.seed(value);
    s.unit.reset();
}

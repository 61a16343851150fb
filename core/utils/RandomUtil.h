#pragma once

#include <cstdint>

// The one shared random source of the game (a Mersenne Twister seeded with the launch time).
// Engine thread only.
class RandomUtil {
public:
    // Uniform in [0, 1).
    static double nextReal();
    // Uniform in [0, max).
    static double nextReal(const double& max);
    // Uniform in [a, b).
    static double nextReal(const double& a, const double& b);
    // (int)(nextReal() x n): in [0, n).
    static int nextInt(const int& n);
    // (int)(a + (b - a) x nextReal()), truncated toward zero.
    static int nextInt(const int& a, const int& b);

    // Starts the sequence again from a chosen seed, for tests that need known draws.
    static void seed(std::uint32_t value);
};

// The arcade cannon's five shells: coins and at most two multipliers in firing order, whose coins
// times multipliers make the round's win.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::arcadeScript(std::int32_t toWin) {
    constexpr int kShells = 5;
    std::vector<std::int32_t> values;
    if (toWin <= 0) {
        // Nothing to win: a multiplier of 0 among coins of 1.
        values.assign(kShells - 1, 1);
        values.push_back(0);
    } else {
        // Multipliers of 2 or 3 that divide the win and leave at least 1 coin a coin shell.
        std::int32_t times = 1;
        const auto wanted = static_cast<int>(next(3));
        for (int i = 0; i < wanted; ++i) {
            const std::int32_t factor = next(2) == 0 ? 2 : 3;
            const int coinsLeft = kShells - static_cast<int>(values.size()) - 1;
            if ((toWin / times) % factor != 0 || toWin / (times * factor) < coinsLeft) continue;
            values.push_back(-factor);
            times *= factor;
        }
        // A win too small for a coin a shell fills the rest with multipliers of 1.
        const std::int32_t base = toWin / times;
        while (kShells - static_cast<int>(values.size()) > base) values.push_back(-1);
        const int coins = kShells - static_cast<int>(values.size());
        // Each coin shell 1 plus its drawn share of the rest; the last takes what is left.
        std::int32_t left = base - coins;
        for (int i = 0; i < coins; ++i) {
            std::int32_t share = left;
            if (i < coins - 1) {
                const auto drawn = static_cast<std::int32_t>(next(2 * static_cast<std::int64_t>(left) / (coins - i) + 1));
                share = drawn < left ? drawn : left;
            }
            values.push_back(1 + share);
            left -= share;
        }
    }
    // Any shell may hold any value.
    for (std::size_t i = values.size() - 1; i > 0; --i) {
        std::swap(values[i], values[static_cast<std::size_t>(next(static_cast<std::int64_t>(i) + 1))]);
    }
    return {values};
}

}  // namespace testserver

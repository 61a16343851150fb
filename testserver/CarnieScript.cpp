// The carnival's swim rings: kinds and values in tap order that end at the second miss or the
// tenth ring and pay the round's win.
#include <cstdint>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::carnieScript(std::int32_t toWin) {
    constexpr int kRings = 10;
    constexpr std::int32_t kMiss = 0, kCoins = 1, kTimes = 2;
    std::vector<std::int32_t> kinds(kRings, kCoins);
    // Three rounds in four end at the second miss, after at least one coin ring.
    int taps = kRings;
    if (next(4) != 0) {
        taps = static_cast<int>(3 + next(kRings - 2));
        kinds[static_cast<std::size_t>(taps - 1)] = kMiss;
        kinds[static_cast<std::size_t>(next(taps - 1))] = kMiss;
    }
    std::vector<int> hits;
    for (int k = 0; k < taps; ++k) {
        if (kinds[static_cast<std::size_t>(k)] != kMiss) hits.push_back(k);
    }
    std::int32_t times = 1;
    int timesAt = -1;
    const auto factor = static_cast<std::int32_t>(2 + next(2));
    if (hits.size() >= 2 && next(2) == 0 && toWin % factor == 0) {
        times = factor;
        timesAt = hits[static_cast<std::size_t>(next(static_cast<std::int64_t>(hits.size())))];
        kinds[static_cast<std::size_t>(timesAt)] = kTimes;
    }
    const int coins = static_cast<int>(hits.size()) - (timesAt >= 0 ? 1 : 0);
    std::vector<std::int32_t> values(kRings, 0);
    std::int32_t left = toWin / times;
    int paid = 0;
    for (int k : hits) {
        if (k == timesAt) {
            values[static_cast<std::size_t>(k)] = times;
            continue;
        }
        std::int32_t share = left;
        if (++paid < coins) {
            const auto drawn = static_cast<std::int32_t>(next(2 * left / (coins - paid + 1) + 1));
            share = drawn < left ? drawn : left;
        }
        values[static_cast<std::size_t>(k)] = share;
        left -= share;
    }
    // The rings after the end are never tapped.
    for (int k = taps; k < kRings; ++k) values[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(next(toWin / 4 + 1));
    return {kinds, values};
}

}  // namespace testserver

// The cruise ship's gates and wheel: outcomes in tap order that reach the third battery within the
// nine gates, the point tokens' coins and the wheel's stop, and the wheel's eighteen labels; the
// tokens found before the third battery pay the round's win.
#include <cstdint>
#include <utility>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::cruiseScript(std::int32_t toWin) {
    constexpr int kGates = 9;
    constexpr int kKinds = 3;
    constexpr int kSegments = 18;
    constexpr std::int32_t kBattery = 0, kDouble = -2, kBlank = 4;
    // Up to two x2 tokens, when the win halves evenly.
    int doubles = 0;
    std::int32_t total = toWin;
    for (int wanted = static_cast<int>(next(3)); doubles < wanted && total % 2 == 0 && total / 2 >= kKinds; ++doubles) {
        total /= 2;
    }
    // One to three point tokens, each of its own kind; their coins make the total.
    const auto points = static_cast<int>(1 + next(kKinds));
    std::vector<std::int32_t> kinds{1, 2, 3};
    for (int i = kKinds - 1; i > 0; --i) std::swap(kinds[static_cast<std::size_t>(i)], kinds[static_cast<std::size_t>(next(i + 1))]);
    std::vector<std::int32_t> coins(kKinds + 1, 0);
    std::int32_t left = total;
    for (int i = 0; i < kKinds; ++i) {
        const std::int32_t kind = kinds[static_cast<std::size_t>(i)];
        std::int32_t share = static_cast<std::int32_t>(1 + next(std::int64_t{toWin} + 1));  // a kind no gate shows
        if (i < points - 1) {
            share = static_cast<std::int32_t>(1 + next(left / (points - i)));
            left -= share;
        } else if (i == points - 1) {
            share = left;
        }
        coins[static_cast<std::size_t>(kind - 1)] = share;
    }
    coins[kKinds] = static_cast<std::int32_t>(next(kSegments));

    // Before the third battery: two batteries, the tokens and now and then a gate that holds nothing.
    std::vector<std::int32_t> found{kBattery, kBattery};
    for (int i = 0; i < points; ++i) found.push_back(kinds[static_cast<std::size_t>(i)]);
    for (int i = 0; i < doubles; ++i) found.push_back(kDouble);
    if (found.size() < kGates - 1 && next(3) == 0) found.push_back(kBlank);
    for (std::size_t i = found.size() - 1; i > 0; --i) {
        std::swap(found[i], found[static_cast<std::size_t>(next(static_cast<std::int64_t>(i) + 1))]);
    }
    found.push_back(kBattery);
    // The gates left shut are never read.
    while (found.size() < kGates) found.push_back(static_cast<std::int32_t>(next(kKinds + 1)));

    std::vector<std::int32_t> labels;
    for (int k = 0; k < kSegments; ++k) {
        labels.push_back(next(3) == 0 ? -static_cast<std::int32_t>(2 + next(4)) : static_cast<std::int32_t>(next(std::int64_t{toWin} + 1)));
    }
    return {found, coins, labels};
}

}  // namespace testserver

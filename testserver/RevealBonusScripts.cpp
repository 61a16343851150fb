// The scripts of the aquarium's and the fruit stand's bonus rounds. Each plays to its end and pays
// toWin when the game reads it in tap order.
#include <algorithm>
#include <cstddef>

#include "testserver/SpinEngine.h"

namespace testserver {
namespace {

// total (>= 0) cut into n shares (n >= 1) of at least `least` each that add up to it, drawn from the
// engine; total must be at least n * least.
std::vector<std::int32_t> sharesOf(SpinEngine& engine, std::int32_t total, int n, std::int32_t least) {
    std::vector<std::int32_t> out;
    std::int32_t left = total - n * least;
    for (int i = 0; i < n - 1; ++i) {
        const auto share = static_cast<std::int32_t>(engine.next(2 * static_cast<std::int64_t>(left) / (n - i) + 1));
        const std::int32_t taken = std::min(share, left);
        out.push_back(least + taken);
        left -= taken;
    }
    out.push_back(least + left);
    return out;
}

// The results in an order drawn from the engine.
void shuffle(SpinEngine& engine, std::vector<std::int32_t>& values) {
    for (std::size_t i = values.size(); i > 1; --i) {
        std::swap(values[i - 1], values[static_cast<std::size_t>(engine.next(static_cast<std::int64_t>(i)))]);
    }
}

}  // namespace

std::vector<std::vector<std::int32_t>> SpinEngine::aquariumScript(std::int32_t toWin) {
    constexpr int kStages = 4;
    constexpr int kFish[kStages] = {6, 5, 4, 3};
    const std::int32_t win = std::max<std::int32_t>(toWin, 0);
    const std::vector<std::int32_t> taken = sharesOf(*this, win, kStages, 0);
    std::vector<std::vector<std::int32_t>> lists;
    for (int r = 0; r < kStages; ++r) {
        std::vector<std::int32_t> prizes{taken[static_cast<std::size_t>(r)]};
        // The fish not taken show prizes of the same sort.
        while (static_cast<int>(prizes.size()) < kFish[r]) prizes.push_back(static_cast<std::int32_t>(next(win / 2 + 1)));
        lists.push_back(prizes);
    }
    return lists;
}

std::vector<std::vector<std::int32_t>> SpinEngine::fruitScript(std::int32_t toWin) {
    constexpr int kBadToEnd = 3;
    const std::int32_t win = std::max<std::int32_t>(toWin, 0);
    // One multiplier at most, when it divides the win; every coin result is above 0 (0 is a bad fruit).
    const std::int32_t pick = next(2) == 0 ? 2 : 3;
    const std::int32_t factor = win > 0 && win % pick == 0 && next(3) != 0 ? pick : 1;
    const std::int32_t coins = win / factor;
    const int n = static_cast<int>(std::min<std::int64_t>(1 + next(6), coins));
    std::vector<std::int32_t> results;
    if (n > 0) results = sharesOf(*this, coins, n, 1);
    if (factor > 1) results.push_back(-factor);
    // Ended by the third bad fruit, or by the last result with at most two bad fruits before it.
    const bool byBadFruit = win == 0 || next(2) == 0;
    const auto bad = static_cast<int>(byBadFruit ? kBadToEnd - 1 : next(kBadToEnd));
    for (int i = 0; i < bad; ++i) results.push_back(0);
    shuffle(*this, results);
    if (byBadFruit) {
        results.push_back(0);
        // The fruits left on the table hide something too.
        const auto unread = static_cast<int>(next(4));
        for (int i = 0; i < unread; ++i) results.push_back(static_cast<std::int32_t>(1 + next(win / 4 + 1)));
    }
    return {results};
}

}  // namespace testserver

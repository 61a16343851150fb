// The night club's curtains: the amounts of the picks in order, then the 0 that ends the game; the
// amounts add up to the round's win.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::nightclubScript(std::int32_t toWin) {
    std::vector<std::int32_t> picks;
    // One to five picks, each paying something: a 0 among them would end the game early.
    const auto count = static_cast<int>(toWin > 0 ? 1 + next(std::min<std::int64_t>(5, toWin)) : 0);
    std::int32_t left = toWin;
    for (int i = 0; i < count - 1; ++i) {
        const int after = count - 1 - i;  // picks still to come, each at least 1
        const std::int64_t most = std::min<std::int64_t>(left - after, 2 * static_cast<std::int64_t>(left) / (count - i));
        const auto amount = static_cast<std::int32_t>(1 + next(std::max<std::int64_t>(most, 1)));
        picks.push_back(amount);
        left -= amount;
    }
    if (count > 0) picks.push_back(left);
    picks.push_back(0);
    return {picks};
}

}  // namespace testserver

// The gymnasium's cups: three amounts of at most a cup's capacity, then the cup's and the tube's
// capacities, chosen so that the total the game shows last, poured times the tube's multiplier,
// is the round's win.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::gymnasiumScript(std::int32_t toWin) {
    constexpr int kPicks = 3;
    // The multiplier the game reads off the tube: each quarter mark passed adds one.
    std::int64_t times = 1 + next(4);
    while (times > 1 && (toWin % times != 0 || toWin / times < kPicks)) --times;
    const std::int64_t poured = std::max<std::int64_t>(toWin / times, 0);
    // The game's level is (4 x poured - 1) / tube: the tube's capacity puts it at times - 1.
    const std::int64_t quarters = 4 * poured - 1;
    std::int64_t tube = 0;
    if (times == 1) {
        tube = std::max<std::int64_t>(4 * poured, 1) + next(poured + 1);
    } else {
        const std::int64_t least = quarters / times + 1;
        const std::int64_t most = quarters / (times - 1);
        tube = least + next(most - least + 1);
    }
    // Three shares of what is poured, each something when there is enough.
    std::vector<std::int32_t> amounts;
    std::int64_t left = poured;
    for (int i = 0; i < kPicks - 1; ++i) {
        const int after = kPicks - 1 - i;
        const std::int64_t most = left >= after + 1 ? std::min<std::int64_t>(left - after, 2 * left / (kPicks - i)) : 0;
        const std::int64_t amount = most > 0 ? 1 + next(most) : 0;
        amounts.push_back(static_cast<std::int32_t>(amount));
        left -= amount;
    }
    amounts.push_back(static_cast<std::int32_t>(left));
    const std::int64_t largest = std::max<std::int64_t>(*std::max_element(amounts.begin(), amounts.end()), 1);
    const std::int64_t cup = largest + next(largest / 2 + 1);
    return {amounts, {static_cast<std::int32_t>(cup), static_cast<std::int32_t>(tube)}};
}

}  // namespace testserver

// The prize wheels of the cinema and the wine bar: [coins, -multiplier], the coin wheel's values and
// the multiplier wheel's values; the coins sit on the first wheel, the multiplier on the second and
// coins times multiplier is the round's win.
#include <cstdint>
#include <utility>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::wheelScript(std::int32_t toWin, int segments) {
    // A multiplier that divides the win, when one does.
    std::vector<std::int32_t> divisors;
    for (std::int32_t m = 2; m <= 5; ++m) {
        if (toWin % m == 0) divisors.push_back(m);
    }
    const std::int32_t times =
        divisors.empty() ? 1 : divisors[static_cast<std::size_t>(next(static_cast<std::int64_t>(divisors.size())))];
    const std::int32_t coins = toWin / times;

    // Coin values all different, so the first place of the coins is the one they were put in.
    std::vector<std::int32_t> coinWheel;
    const auto at = static_cast<std::size_t>(next(segments));
    while (static_cast<int>(coinWheel.size()) < segments) {
        if (coinWheel.size() == at) {
            coinWheel.push_back(coins);
            continue;
        }
        const auto v = static_cast<std::int32_t>(100 * (1 + next(coins / 50 + segments * 4)));
        bool taken = v == coins;
        for (std::int32_t w : coinWheel) taken = taken || w == v;
        if (!taken) coinWheel.push_back(v);
    }
    // The multipliers 1 to n in a shuffled order.
    std::vector<std::int32_t> timesWheel;
    for (int k = 1; k <= segments; ++k) timesWheel.push_back(-k);
    for (int k = segments - 1; k > 0; --k) {
        std::swap(timesWheel[static_cast<std::size_t>(k)], timesWheel[static_cast<std::size_t>(next(k + 1))]);
    }
    return {{coins, -times}, coinWheel, timesWheel};
}

std::vector<std::vector<std::int32_t>> SpinEngine::cinemaScript(std::int32_t toWin) { return wheelScript(toWin, 6); }

std::vector<std::vector<std::int32_t>> SpinEngine::wineBarScript(std::int32_t toWin) { return wheelScript(toWin, 20); }

}  // namespace testserver

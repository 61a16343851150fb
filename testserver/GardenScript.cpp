// The garden's waterings: five reveals read from list 1, which pay the round's win.
#include <cstdint>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::gardenScript(std::int32_t toWin) {
    constexpr int kWaterings = 5;
    constexpr int kValues = 9;
    // Now and then one watering is a multiplier, when the win splits evenly by it.
    std::int32_t times = 1;
    int timesAt = -1;
    const auto factor = static_cast<std::int32_t>(2 + next(3));
    if (next(2) == 0 && toWin % factor == 0) {
        times = factor;
        timesAt = static_cast<int>(next(kWaterings));
    }
    const int coins = kWaterings - (timesAt >= 0 ? 1 : 0);
    std::vector<std::int32_t> shares;
    std::int32_t left = toWin / times;
    for (int i = 0; i < coins - 1; ++i) {
        const auto share = static_cast<std::int32_t>(next(2 * left / (coins - i) + 1));
        const std::int32_t taken = share < left ? share : left;
        shares.push_back(taken);
        left -= taken;
    }
    shares.push_back(left);
    std::vector<std::int32_t> values;
    std::size_t nextShare = 0;
    for (int k = 0; k < kWaterings; ++k) values.push_back(k == timesAt ? -times : shares[nextShare++]);
    // The pots left dry show nothing; list 0 is never read.
    while (static_cast<int>(values.size()) < kValues) values.push_back(static_cast<std::int32_t>(next(toWin / 4 + 1)));
    std::vector<std::int32_t> unread;
    for (int i = 0; i < kValues; ++i) unread.push_back(static_cast<std::int32_t>(next(toWin + 1)));
    return {unread, values};
}

}  // namespace testserver

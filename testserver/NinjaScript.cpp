// The ninja's three wheels: a result per wheel, each among its wheel's eight values, whose coins times
// multipliers pay the round's win.
#include <cstdint>
#include <utility>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::ninjaScript(std::int32_t toWin) {
    constexpr int kWheels = 3;
    constexpr int kSegments = 8;
    // Up to two of the wheels multiply, by factors that divide the win; the others pay coins.
    std::vector<std::int32_t> factors;
    std::int32_t left = toWin;
    const auto multipliers = static_cast<int>(next(3));
    for (int i = 0; i < multipliers; ++i) {
        const auto factor = static_cast<std::int32_t>(2 + next(4));
        if (left % factor != 0 || left / factor < kWheels) continue;
        factors.push_back(factor);
        left /= factor;
    }
    const int coins = kWheels - static_cast<int>(factors.size());
    std::vector<std::int32_t> results;
    for (std::int32_t f : factors) results.push_back(-f);
    for (int i = 0; i < coins; ++i) {
        // Every coin result is 1 or more: 0 would multiply by 0.
        std::int32_t share = left - (coins - 1 - i);
        if (i < coins - 1) share = static_cast<std::int32_t>(1 + next(left / (coins - i)));
        results.push_back(share);
        left -= share;
    }
    for (int i = kWheels - 1; i > 0; --i) std::swap(results[static_cast<std::size_t>(i)], results[static_cast<std::size_t>(next(i + 1))]);

    std::vector<std::vector<std::int32_t>> script{results};
    for (int p = 0; p < kWheels; ++p) {
        std::vector<std::int32_t> values;
        for (int k = 0; k < kSegments; ++k) {
            values.push_back(next(3) == 0 ? -static_cast<std::int32_t>(2 + next(4))
                                          : static_cast<std::int32_t>(1 + next(toWin / 2 + 1)));
        }
        values[static_cast<std::size_t>(next(kSegments))] = results[static_cast<std::size_t>(p)];
        script.push_back(values);
    }
    return script;
}

}  // namespace testserver

// The Egypt catch game: a value for each of the four kinds, then rows of falling kinds, one of them
// the bomb in a late row. The player's catch decides the pay-out, which the server checks.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::egyptScript(std::int32_t toWin) {
    constexpr std::int32_t kBomb = 0;
    constexpr int kRows = 6;
    // The items together pay more than the win, so a good catch meets the cap.
    const std::int32_t unit = toWin / 20 > 0 ? toWin / 20 : 1;
    std::vector<std::vector<std::int32_t>> script{{0, unit, unit * 2, unit * 3}};
    for (int row = 0; row < kRows; ++row) {
        std::vector<std::int32_t> kinds(static_cast<std::size_t>(2 + next(3)));
        for (auto& kind : kinds) kind = static_cast<std::int32_t>(1 + next(3));
        script.push_back(kinds);
    }
    // The bomb falls in one of the last two rows.
    auto& late = script[static_cast<std::size_t>(kRows - 1 + next(2))];
    late[static_cast<std::size_t>(next(static_cast<std::int64_t>(late.size())))] = kBomb;
    return script;
}

std::optional<std::int32_t> SpinEngine::egyptPay(double claim, std::int32_t toWin) {
    if (!std::isfinite(claim) || claim != std::floor(claim) || claim < 0 || claim > toWin) return std::nullopt;
    return static_cast<std::int32_t>(claim);
}

}  // namespace testserver

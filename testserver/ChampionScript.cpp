// The tournament venues' rocks: the kinds the rocks hold and the value of each kind, such that the
// rocks' values pay the round's win once all are broken, in any order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::championScript(std::int32_t toWin) {
    constexpr int kMaxRocks = 8;
    constexpr int kKinds = 4;
    constexpr std::int32_t kNothing = 0;
    const auto rocks = static_cast<int>(2 + next(kMaxRocks - 1));
    const std::int32_t win = std::max<std::int32_t>(toWin, 0);
    // One rock holds the kind that makes up the rest of the win; the others hold any other kind.
    const auto rest = static_cast<std::int32_t>(1 + next(kKinds - 1));
    const auto restAt = static_cast<std::size_t>(next(rocks));
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < rocks; ++i) {
        if (static_cast<std::size_t>(i) == restAt) {
            kinds.push_back(rest);
            continue;
        }
        auto kind = static_cast<std::int32_t>(next(kKinds - 1));
        if (kind >= rest) ++kind;
        kinds.push_back(kind);
    }
    std::vector<std::int32_t> values(kKinds, 0);
    std::int64_t paid = 0;
    for (std::int32_t kind = 1; kind < kKinds; ++kind) {
        if (kind == rest) continue;
        const auto count = std::count(kinds.begin(), kinds.end(), kind);
        // A kind no rock holds is worth something too; it is never found.
        const std::int64_t bound = count > 0 ? win / (2 * rocks) : win / 4;
        values[static_cast<std::size_t>(kind)] = static_cast<std::int32_t>(next(bound + 1));
        paid += count * values[static_cast<std::size_t>(kind)];
    }
    values[static_cast<std::size_t>(kNothing)] = 0;
    values[static_cast<std::size_t>(rest)] = static_cast<std::int32_t>(win - paid);
    return {kinds, values};
}

}  // namespace testserver

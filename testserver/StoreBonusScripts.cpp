// The scripts of the two shop games' bonus rounds: the supermarket's scissors and the black market's
// boxes. Each plays to its end and pays toWin when the game reads it in tap order.
#include <algorithm>
#include <cstddef>

#include "testserver/SpinEngine.h"

namespace testserver {
namespace {

// total cut into n shares (n >= 1) that add up to it, drawn from the engine.
std::vector<std::int32_t> shares(SpinEngine& engine, std::int32_t total, int n) {
    std::vector<std::int32_t> out;
    std::int32_t left = total;
    for (int i = 0; i < n - 1; ++i) {
        const auto share = static_cast<std::int32_t>(engine.next(2 * static_cast<std::int64_t>(left) / (n - i) + 1));
        const std::int32_t taken = std::min(share, left);
        out.push_back(taken);
        left -= taken;
    }
    out.push_back(left);
    return out;
}

// A factor of 2 or 3 that divides the win, or 1 when neither does.
std::int32_t factorOf(SpinEngine& engine, std::int32_t toWin) {
    const std::int32_t factor = engine.next(2) == 0 ? 2 : 3;
    return toWin > 0 && toWin % factor == 0 ? factor : 1;
}

}  // namespace

std::vector<std::vector<std::int32_t>> SpinEngine::supermarketScript(std::int32_t toWin) {
    constexpr int kBoxes = 9;
    const auto scissors = static_cast<int>(1 + next(kBoxes));
    std::vector<std::int32_t> boards{scissors, static_cast<std::int32_t>(1 + next(kBoxes)),
                                     static_cast<std::int32_t>(1 + next(kBoxes))};
    // At most one multiplier among the cuts, and never the only cut: coins times it make the win.
    const std::int32_t factor = scissors > 1 ? factorOf(*this, toWin) : 1;
    const int multiplierAt = factor > 1 ? static_cast<int>(next(scissors)) : -1;
    const std::vector<std::int32_t> coins = shares(*this, toWin / factor, factor > 1 ? scissors - 1 : scissors);
    std::vector<std::int32_t> cuts;
    std::size_t nextCoin = 0;
    for (int i = 0; i < scissors; ++i) cuts.push_back(i == multiplierAt ? -factor : coins[nextCoin++]);
    // The boxes left uncut hide something too.
    while (static_cast<int>(cuts.size()) < kBoxes) cuts.push_back(static_cast<std::int32_t>(next(toWin / 4 + 1)));
    return {boards, cuts};
}

std::vector<std::vector<std::int32_t>> SpinEngine::blackmarketScript(std::int32_t toWin) {
    constexpr int kBoxes = 12;
    constexpr std::int32_t kMoney = 1, kMultiplier = 2, kClock = 0;
    // The third clock ends the game at box `last`; two more clocks come before it.
    const auto last = static_cast<int>(2 + next(kBoxes - 2));
    std::vector<std::int32_t> kinds(kBoxes, kMoney);
    kinds[static_cast<std::size_t>(last)] = kClock;
    for (int placed = 0; placed < 2;) {
        const auto at = static_cast<std::size_t>(next(last));
        if (kinds[at] == kClock) continue;
        kinds[at] = kClock;
        ++placed;
    }
    int moneyBefore = 0;
    for (int i = 0; i < last; ++i) moneyBefore += kinds[static_cast<std::size_t>(i)] == kMoney;
    // One multiplier at most, on a money box before the end; every other opened box pays a share.
    const std::int32_t factor = moneyBefore > 0 ? factorOf(*this, toWin) : 1;
    if (factor > 1) {
        int which = static_cast<int>(next(moneyBefore));
        for (int i = 0; i < last; ++i) {
            if (kinds[static_cast<std::size_t>(i)] == kMoney && which-- == 0) kinds[static_cast<std::size_t>(i)] = kMultiplier;
        }
    }
    const int paid = last + 1 - (factor > 1 ? 1 : 0);
    const std::vector<std::int32_t> pays = shares(*this, toWin / factor, paid);
    std::vector<std::int32_t> values;
    std::size_t nextPay = 0;
    for (int i = 0; i < kBoxes; ++i) {
        if (i > last) {
            values.push_back(static_cast<std::int32_t>(next(toWin / 4 + 1)));
        } else {
            values.push_back(kinds[static_cast<std::size_t>(i)] == kMultiplier ? factor : pays[nextPay++]);
        }
    }
    // The boxes after the end are never opened; their kinds are drawn freely.
    for (int i = last + 1; i < kBoxes; ++i) kinds[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(next(3));
    return {kinds, values};
}

}  // namespace testserver

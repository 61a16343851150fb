/*
 * Copies the latest reply's lists into a reader whose lookups are bounds-checked, and turns script
 * values into label text.
 */
#include "bonus/kit/BonusScript.h"

#include <cstdio>

#include "core/utils/Utils.h"
#include "net/NetworkData.h"

BonusScript BonusScript::current() {
    const auto reply = NetworkData::bonusResponse;
    if (!reply) return BonusScript({});
    return BonusScript(reply->bonusInfo, reply->bonusToWin);
}

const BonusScript::Lists& BonusScript::currentLists() {
    // Static, so the returned reference outlives the call; with a reply, it points into the reply
    // itself instead.
    static const Lists none;
    return NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusInfo : none;
}

std::optional<std::int32_t> BonusScript::at(std::size_t list, std::size_t index) const {
    if (!has(list, index)) {
        // misses_ is mutable so that this const read can count itself.
        ++misses_;
        return std::nullopt;
    }
    return lists_[list][index];
}

std::optional<std::size_t> BonusScript::firstIndexOf(std::size_t list, std::int32_t value) const {
    for (std::size_t i = 0; i < size(list); ++i) {
        if (lists_[list][i] == value) return i;
    }
    return std::nullopt;
}

namespace bonustext {

std::string times(int multiplier) {
    // The longest case, "x-2147483648", takes 12 characters and the terminator, so nothing is cut
    // off.
    char text[24];
    std::snprintf(text, sizeof text, "x%d", multiplier);
    return text;
}

std::string product(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", a, b);
    return text;
}

std::string totalTimes(long long total, int multiplier) {
    char text[24];
    std::snprintf(text, sizeof text, "x%d", multiplier);
    return Utils::formatNumber(total) + text;
}

}  // namespace bonustext

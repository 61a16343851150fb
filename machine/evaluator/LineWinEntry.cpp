/*
 * Reads a line entry by the venue's layout, since index 2 is the match count in the reel venues
 * but the win on the card table.
 */
#include "machine/evaluator/LineWinEntry.h"

#include <algorithm>

#include "core/data/Constant.h"
#include "machine/catalog/SceneType.h"

bool LineWinEntry::cardTable(const SceneType& venue) { return venue.id == SceneType::Casino.id; }

std::size_t LineWinEntry::minValues(const SceneType& venue) { return cardTable(venue) ? kCardValues : kValues; }

bool LineWinEntry::isFiveOfAKind(const Values& entry, const SceneType& venue) {
    if (cardTable(venue)) {
        if (entry.size() < kCardValues) return false;
        const auto first = entry.begin() + kCardFirstColumn;
        return std::all_of(first, first + kCardColumns, [](std::int32_t flag) { return flag != 0; });
    }
    // The size test comes first: more than 2 values also covers the read of the symbol at index 1.
    return entry.size() > kCount && entry[kCount] == 5 && entry[kSymbol] <= Constant::WILD_ITEM;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SceneType;

// One entry of a spin reply's `lineWinInfo`, the result of one winning pay line. The reel venues
// send the pay-line number, the symbol, the match count and the win. The card table (venue 6) sends
// its own layout: the pay-line number, the symbol, the win, then one flag per column, not 0 when that
// column's card belongs to the win; its cells hold playing cards 0-51 instead of symbols.
class LineWinEntry {
public:
    using Values = std::vector<std::int32_t>;

    static constexpr std::size_t kLine = 0;
    static constexpr std::size_t kSymbol = 1;
    static constexpr std::size_t kCount = 2;
    static constexpr std::size_t kWin = 3;
    static constexpr std::size_t kValues = 4;

    static constexpr std::size_t kCardWin = 2;
    static constexpr std::size_t kCardFirstColumn = 3;
    static constexpr std::size_t kCardColumns = 5;
    static constexpr std::size_t kCardValues = kCardFirstColumn + kCardColumns;

    static constexpr int kCards = 52;

    static bool cardTable(const SceneType& venue);
    // The fewest values an entry of the venue can be read with.
    static std::size_t minValues(const SceneType& venue);
    // Five matching symbols up to the wild; on the card table, all five columns in the win (the win
    // itself may be any amount, 5 included).
    static bool isFiveOfAKind(const Values& entry, const SceneType& venue);
};

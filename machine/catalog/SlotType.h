#pragma once

#include <array>
#include <span>
#include <string>

#include "machine/catalog/LineTable.h"

// A reel layout: how many reels, how many rows each shows, and its pay lines.
class SlotType {
public:
    SlotType(int id, std::string name, int reelCount, std::array<int, 5> rowsPerReel,
             std::span<const LineTable::Line> lineTable);

    int id;
    std::string name;
    int reelCount;
    // Visible rows of each reel, reel 0 first; the 3x3 layout reads the first three.
    std::array<int, 5> rowsPerReel;
    // The layout's pay lines, with their count.
    std::span<const LineTable::Line> lineTable;

    static const SlotType A3X3, A3X5, A4X5, A5X5, A34443, A34543, A35553;
};

#pragma once

#include <span>

// The pay lines of each reel layout. A pay line is one row index per reel, reel 0 first, where row 0
// is the bottom visible row of its reel; pay line n of a venue is entry n of its layout's table, and a
// venue plays lines 0 .. lines - 1. The 3x3 layout reads only the first three rows of each line.
class LineTable {
public:
    using Line = int[5];

    static const std::span<const Line> A3X3, A3X5, A4X5, A5X5, A34443, A34543, A35553;
};

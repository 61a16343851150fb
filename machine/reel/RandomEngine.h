#pragma once

#include <array>

#include "platform/base/Ref.h"

// The symbol stream of the big-icon block: a ring of rows of three columns. New rows come in at the
// top, drawn at random or taken from the spin result, and a symbol that may grow and stands in the
// first column becomes the corner of a square that covers, as far as its size, the rows above it
// and the next columns. A square is cut at the top row of the ring and grows as further rows come in.
//
// Relative position 0 is the bottom (oldest) row, cellsPerColumn - 1 the top (newest) one.
class RandomEngine : public engine::Ref {
public:
    static constexpr int kMaxColumns = 3;
    static constexpr int kMaxCells = 10;
    static constexpr int kSymbols = 16;

    // One cell of the stream.
    struct Item {
        int symbol = -1;
        int size = 1;       // the square the cell's picture covers, 1 to 3
        bool drawn = true;  // false under a big square, whose corner shows the picture
        int cornerColumn = 0;  // under a square: the column of its corner (always 0)
        int cornerRow = 0;     // under a square: the relative position of its corner
    };

    // `maxSizes`: the venue's 16 entries of the big-icon size table. Null (logged) for a ring the
    // block cannot have.
    static RandomEngine* create(int columns, int cellsPerColumn, const int* maxSizes);

    // A new row at the top: column 0 prefers a symbol that grows (up to three draws).
    virtual void next();
    // A new row at the top whose column 0 grows to at most `maxSize`.
    virtual void next(int maxSize);
    // A new row at the top of exactly these symbols, column by column.
    virtual void next(const int* symbols);
    // Grows the squares whose corners lie at relative position `from` and above.
    virtual void updateFrom(int from);
    // The ring has moved up one row: covered cells follow their corner.
    virtual void moveOne();

    // `position` in 0 .. cellsPerColumn - 1.
    Item& itemAt(int column, int position) const {
        const int ring = head + position;
        return *slots[static_cast<std::size_t>(column)][static_cast<std::size_t>(ring < cellsPerColumn ? ring : ring - cellsPerColumn)];
    }
    int topPosition() const { return cellsPerColumn - 1; }

    int columns = kMaxColumns;
    int cellsPerColumn = 0;
    std::array<std::array<Item*, kMaxCells>, kMaxColumns> slots{};
    std::array<std::array<int, kSymbols>, kMaxColumns> candidates{};
    std::array<int, kMaxColumns> candidateCount{};
    std::array<int, kSymbols> maxSize{};
    int head = 0;

protected:
    RandomEngine() = default;
    // Fills the ring: the first stop of the block.
    virtual bool init(int columnCount, int cells, const int* maxSizes);

private:
    int draw(int column) const;
    // Column 0 draws until the symbol grows to at most `limit`.
    int drawUpTo(int limit) const;
    // Writes a row at the head, which becomes the top, and lets the squares grow into it.
    void pushRow(const std::array<int, kMaxColumns>& symbols);

    std::array<Item, kMaxColumns * kMaxCells> items{};
};

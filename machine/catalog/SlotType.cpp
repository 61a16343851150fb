/*
 * Builds the seven shared reel layouts, each pairing rows per reel with a pay-line table.
 */
#include "machine/catalog/SlotType.h"

#include <utility>

// Only the span is stored, not the lines, so the array behind it must outlive the layout.
SlotType::SlotType(int id_, std::string name_, int reelCount_, std::array<int, 5> rowsPerReel_,
                   std::span<const LineTable::Line> lineTable_)
    : id(id_), name(std::move(name_)), reelCount(reelCount_), rowsPerReel(rowsPerReel_), lineTable(lineTable_) {}

// In layout order.
const SlotType SlotType::A3X3(0, "A3X3", 3, {3, 3, 3, 3, 3}, LineTable::A3X3);
const SlotType SlotType::A3X5(1, "A3X5", 5, {3, 3, 3, 3, 3}, LineTable::A3X5);
// Rows come before reels in the name: 4 rows on 5 reels, 20 cells.
const SlotType SlotType::A4X5(2, "A4X5", 5, {4, 4, 4, 4, 4}, LineTable::A4X5);
const SlotType SlotType::A5X5(3, "A5X5", 5, {5, 5, 5, 5, 5}, LineTable::A5X5);
const SlotType SlotType::A34443(4, "A34443", 5, {3, 4, 4, 4, 3}, LineTable::A34443);
const SlotType SlotType::A34543(5, "A34543", 5, {3, 4, 5, 4, 3}, LineTable::A34543);
const SlotType SlotType::A35553(6, "A35553", 5, {3, 5, 5, 5, 3}, LineTable::A35553);

#pragma once

#include <array>
#include <functional>

#include "machine/reel/ItemImpl.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

class GameBaseControl;
class RandomEngine;
class SpeedEngine;

// The big-icon block of venues 1, 4 and 8: reels 1, 2 and 3 turned into one block of three columns
// that always move together. Its engine moves the block, its stream says what each row shows, and
// the block keeps a fixed set of cells per column on the screen's block layer, reusing the one that
// leaves the bottom as the new top row. The spin object drives the engine and watches its state.
//
// Cell j of a column (0 the bottom, hidden) stands at (column's reel x cell width, j x cell height)
// in the block layer; the visible rows are positions 3 and up. A square's corner cell is moved by
// its size's offset, so that its picture covers the square.
class Wheel2 : public engine::Ref {
public:
    using FinishedCallback = std::function<void(int)>;

    static constexpr int kColumns = 3;
    static constexpr int kMaxCells = 10;
    static constexpr float kBrakeFactor = 0.00008f;

    // What the symbols grow to in the block, by venue big-icon type - 1 and symbol id: 1 stays one
    // cell, 2 and 3 always grow to a square of that size, -1 is never drawn in the block.
    static const int bigIconSizes[3][16];

    // Null (logged) when the venue has no big-icon block or the screen no block layer.
    static Wheel2* create(int firstReel, GameBaseControl* control, FinishedCallback onFinished);
    // Its cells leave the screen with it.
    ~Wheel2() override;

    // The cell at relative position `position` of block column `column`.
    ItemImpl* cellAt(int column, int position) const;

    engine::RefPtr<SpeedEngine> engine;
    engine::RefPtr<RandomEngine> stream;
    std::array<std::array<engine::RefPtr<ItemImpl>, kMaxCells>, kColumns> cells{};
    int bottom = 0;
    int firstReel = 1;
    int cellsPerColumn = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    std::array<engine::Vec2, 4> sizeOffsets{};
    // Kept for the spin object; the block does not call it, the engine's idle flag tells.
    FinishedCallback onFinished;

protected:
    Wheel2() = default;
    bool init(int reel, GameBaseControl* control, FinishedCallback finished);

private:
    void onMoving(float offset);
    void onChange(int kind, int count);
    // The next row for a downward crossing with `count` cells still to pass.
    void bringRow(int count);
    void place(ItemImpl* cell, int column, float y) const;

    int rows = 0;
};

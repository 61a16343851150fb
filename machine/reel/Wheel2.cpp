/*
 * Scrolls three columns as one by rotating a shared start index, bottom, over fixed arrays of
 * cells, so no cell ever changes its slot. init fills the arrays from the stream and hooks two
 * callbacks to the engine: onMoving positions the cells for the current offset, and onChange
 * rotates the ring as rows pass. When a row comes in, the stream advances first, then the old
 * bottom cell takes over the stream's top row, and only then does bottom move on. Near the stop,
 * bringRow feeds the server's symbols into the stream.
 */
#include "machine/reel/Wheel2.h"

#include <algorithm>

#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"

namespace {

// The block's rows are those of its middle reel, with three hidden rows below and one above.
constexpr int kExtraCells = 4;
constexpr int kMiddleReel = 2;

}  // namespace

// ids:                                 0   1   2  3  4  5  6  7   8   9 wild sc bonus jp  14  15
const int Wheel2::bigIconSizes[3][16] = {{3, 2, 2, 1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, -1},
                                         {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 3, 1, 2, 1, -1, -1},
                                         {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 2, 1, 3, 1, -1, -1}};

Wheel2* Wheel2::create(int firstReel, GameBaseControl* control, FinishedCallback onFinished) {
    auto* made = new Wheel2();
    if (!made->init(firstReel, control, std::move(onFinished))) {
        // Giving up the creation reference runs the destructor, which also takes the cells of a
        // half-finished init off the screen.
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

Wheel2::~Wheel2() {
    // After a failed init the engine or some of the cells may be missing, hence the null checks.
    if (engine) {
        // Nothing may call back into a block that is gone.
        engine->onMoving = nullptr;
        engine->onChange = nullptr;
    }
    for (auto& column : cells) {
        for (auto& cell : column) {
            if (cell) cell->removeFromParent();
        }
    }
}

bool Wheel2::init(int reel, GameBaseControl* control, FinishedCallback finished) {
    const SceneType& venue = *SceneType::_currentPtr;
    if (venue.bigIconType < 1 || venue.bigIconType > 3) {
        logx::error("venue %d has no big-icon block", venue.id);
        return false;
    }
    GameBaseView* view = control ? control->view : nullptr;
    engine::Node* layer = view ? view->reelLayers[0] : nullptr;
    if (!layer) {
        logx::error("no screen layer for the big-icon block of venue %d", venue.id);
        return false;
    }
    firstReel = reel;
    onFinished = std::move(finished);
    rows = venue.slotType->rowsPerReel[kMiddleReel];
    // With 4 rows a column gets 8 cells; from 6 rows up it stays at the 10 slots the arrays have.
    cellsPerColumn = std::min(rows + kExtraCells, kMaxCells);
    const engine::Vec2 cell = venue.sourceTable->layout[0];
    cellWidth = cell.x;
    cellHeight = cell.y;
    // Indexed by size: 2 shifts half a cell right and up, 3 a whole cell. place() reads this, so
    // it must be filled before the cells are made.
    sizeOffsets = {engine::Vec2(0, 0), engine::Vec2(0, 0), engine::Vec2(cellWidth / 2, cellHeight / 2),
                   engine::Vec2(cellWidth, cellHeight)};

    engine = SpeedEngine::create(firstReel, kBrakeFactor);
    stream = RandomEngine::create(kColumns, cellsPerColumn, bigIconSizes[venue.bigIconType - 1]);
    if (!engine || !stream) return false;
    // The callbacks hold a plain pointer to the block, so they do not keep it alive.
    engine->onMoving = [this](float offset) { onMoving(offset); };
    engine->onChange = [this](int kind, int count) { onChange(kind, count); };

    for (int c = 0; c < kColumns; ++c) {
        // bottom is still 0 here, so slot j is also position j.
        for (int j = 0; j < cellsPerColumn; ++j) {
            const RandomEngine::Item& item = stream->itemAt(c, j);
            ItemImpl* made = ItemImpl::create(item.symbol, item.size);
            if (!made) {
                logx::error("no symbol cell %d for the big-icon block", item.symbol);
                return false;
            }
            made->setVisible(item.drawn);
            place(made, c, static_cast<float>(j) * cellHeight);
            layer->addChild(made);
            cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] = made;
        }
    }
    return true;
}

ItemImpl* Wheel2::cellAt(int column, int position) const {
    // With 8 cells and bottom at 6, position 3 is slot (6 + 3) % 8 = 1.
    return cells[static_cast<std::size_t>(column)][static_cast<std::size_t>((bottom + position) % cellsPerColumn)].get();
}

void Wheel2::place(ItemImpl* cell, int column, float y) const {
    const engine::Vec2 origin(static_cast<float>(column + firstReel) * cellWidth, y);
    // The clamp keeps the lookup inside the table: a size of -1 is placed like a single cell.
    cell->setPosition(origin + sizeOffsets[static_cast<std::size_t>(std::clamp(cell->size, 0, 3))]);
}

void Wheel2::onMoving(float offset) {
    for (int c = 0; c < kColumns; ++c) {
        const auto& column = cells[static_cast<std::size_t>(c)];
        for (int j = 0, k = bottom; j < cellsPerColumn; ++j, k = k + 1 == cellsPerColumn ? 0 : k + 1) {
            place(column[static_cast<std::size_t>(k)].get(), c, offset + static_cast<float>(j) * cellHeight);
        }
    }
}

void Wheel2::onChange(int kind, int count) {
    // Adding cellsPerColumn - 1 steps back without going negative: with 8 cells, 0 becomes 7. The
    // stream does not advance.
    if (kind == 0 || kind == 2) {
        // Rising, the top cells come round to the bottom as they are; rows only come in from the top.
        bottom = (bottom + cellsPerColumn - 1) % cellsPerColumn;
        return;
    }
    if (kind == 1) {
        bringRow(count);
    } else {
        stream->next();
    }
    // Read after the stream has advanced, so that it points at the row just brought in.
    const int top = stream->topPosition();
    for (int c = 0; c < kColumns; ++c) {
        ItemImpl* cell = cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(bottom)].get();
        const RandomEngine::Item& item = stream->itemAt(c, top);
        // Visibility is set even when symbol and size match, since the same symbol can be drawn in
        // one row and hidden in another.
        if (cell->symbol != item.symbol || cell->size != item.size) cell->change(item.symbol, item.size);
        cell->setVisible(item.drawn);
    }
    // The reused cell now counts as the top one, but it stands at its old height until onMoving
    // next places it.
    bottom = (bottom + 1) % cellsPerColumn;
}

void Wheel2::bringRow(int count) {
    // With 4 rows, count 4 brings result row 0 and count 1 brings row 3.
    if (count >= 1 && count <= rows) {
        // Result row 0 comes in first and comes to rest at the bottom of the window.
        const std::size_t row = static_cast<std::size_t>(rows - count);
        const auto& reply = NetworkData::spinResponse;
        int symbols[kColumns];
        bool complete = static_cast<bool>(reply);
        // The first missing reel or row ends the loop, and the partly filled symbols are then not
        // used.
        for (int c = 0; c < kColumns && complete; ++c) {
            const std::size_t reel = static_cast<std::size_t>(firstReel + c);
            complete = reel < reply->slot.size() && row < reply->slot[reel].size();
            if (complete) symbols[c] = reply->slot[reel][row];
        }
        // The spin object fits every reply before the block slows down; only a block stopped with
        // no result at all gets a drawn row, one that starts no square.
        if (complete) {
            stream->next(symbols);
        } else {
            stream->next(1);
        }
        return;
    }
    // The two rows below the result start no square that could reach into it.
    if (count == rows + 1) {
        stream->next(1);
    } else if (count == rows + 2) {
        // Two rows below the result there is room for a square of 2, which ends just under result
        // row 0.
        stream->next(2);
    } else {
        stream->next();
    }
}

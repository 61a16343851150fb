/*
 * Lights and darkens winning places on a screen where reels 1 to 3 can carry squares of several
 * cells, taking those reels' symbols from the block's stream. onShowBegin fetches the stream,
 * dresses the show cells and lends drawn special symbols a skeleton animation; showItem and
 * stopItem send a place under a square to its corner; onShowStoped darkens what is still lit and
 * takes the animations back. Animations move between pools and cells, and the tag set at creation
 * tells which pool they return to. The stream seen at the start of a show must stay valid until
 * its stop, since each highlight reads it again.
 */
#include "machine/show/BigiconShowView.h"

#include <algorithm>
#include <string>

#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SourceTable.h"
#include "machine/control/GameBaseControl.h"
#include "machine/lines/CellGeometry.h"
#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/Wheel2.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "machine/view/GameBaseView.h"
#include "platform/actions/Action.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

// A pooled animation's tag says its size and symbol.
constexpr int kTagPerSize = 100;
// Reels count across the whole screen, the block's columns from 0, so this is subtracted on the
// way into the block or stream and added on the way out: reel 2 is column 1.
constexpr int kFirstBlockReel = 1;
constexpr int kLastBlockReel = 3;

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

BigiconShowView* BigiconShowView::create(GameBaseControl* control, GameBaseShow* presentation) {
    auto* view = new BigiconShowView();
    if (!view->init(control, presentation)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// These pools hold idle animations, one reference each. One lent to a cell is not in them and is
// held by its layer and cell. sizedPools[0] stays empty, because poolOf sends sizes of 0 and below
// to skeletonPools.
BigiconShowView::~BigiconShowView() {
    for (auto& bySymbol : sizedPools) {
        for (auto& pool : bySymbol) {
            for (auto* spine : pool) spine->release();
        }
    }
}

bool BigiconShowView::init(GameBaseControl* control, GameBaseShow* presentation) {
    // Set ahead of the base init, so that it already finds these values.
    pieceShrink = kBigiconPieceShrink;
    waitTag = engine::Action::INVALID_TAG;
    if (!GeneralShowView::init(control, presentation)) return false;
    // Null when the spin is of another type; onShowBegin and blockCellAt then do without the
    // block.
    bigiconSpin = dynamic_cast<BigiconSpinImpl*>(spin);
    // A cell is placed by its centre, so a square's corner cell shifts by half of the extra cells:
    // (2 - 1) / 2 is half a cell, (3 - 1) / 2 a whole one. The other sizes keep a zero offset.
    sizeOffsets[2] = engine::Vec2(cellWidth / 2, cellHeight / 2);
    sizeOffsets[3] = engine::Vec2(cellWidth, cellHeight);
    return true;
}

engine::SkeletonAnimation* BigiconShowView::createSpine(int symbol, int size) const {
    const char* name = skeletonName(symbol);
    if (!name) {
        logx::debug("no big-icon animation for symbol %d at size %d", symbol, size);
        return nullptr;
    }
    const char* suffix = size == 2 ? "x2" : size == 3 ? "x3" : "";
    const std::string base =
        SceneType::_currentPtr->sourceTable->resourceDir + SourceTable::skeletonFolder + name + suffix;
    engine::SkeletonAnimation* spine = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    if (!spine) {
        logx::debug("big-icon animation of symbol %d at size %d not loaded", symbol, size);
        return nullptr;
    }
    // Symbol 12 at size 3 gets tag 312, which giveBackSpine splits into 3 and 12 again. This holds
    // only while symbol numbers stay below kTagPerSize.
    spine->setTag(size * kTagPerSize + symbol);
    spine->setVisible(false);
    return spine;
}

// The symbol must not lie below kFirstSpecial, or the unsigned index wraps; callers ask
// skeletonName first. Sizes above 3 share the pool of size 3, both when taken and when given back.
std::vector<engine::SkeletonAnimation*>& BigiconShowView::poolOf(int symbol, int size) {
    const auto special = static_cast<std::size_t>(symbol - kFirstSpecial);
    if (size <= 0) return skeletonPools[special];
    return sizedPools[static_cast<std::size_t>(std::min(size, kSizes - 1))][special];
}

engine::SkeletonAnimation* BigiconShowView::popSpine(int symbol, int size) {
    if (!skeletonName(symbol)) return nullptr;
    auto& pool = poolOf(symbol, size);
    // The pool's reference passes to the caller with the animation. A newly created one is
    // autoreleased and gets its own retain below, so in both cases the caller owes one release.
    if (!pool.empty()) {
        engine::SkeletonAnimation* spine = pool.back();
        pool.pop_back();
        return spine;
    }
    engine::SkeletonAnimation* spine = createSpine(symbol, size);
    if (spine) spine->retain();
    return spine;
}

void BigiconShowView::giveBackSpine(ItemImpl* cell) {
    if (!cell->skeleton) return;
    engine::SkeletonAnimation* spine = cell->skeleton.get();
    // Keeps the animation alive while the layer and the cell let go of it. The same reference then
    // becomes the pool's, or is dropped when the tag names no special symbol.
    spine->retain();
    spine->setVisible(false);
    spine->removeFromParentAndCleanup(false);
    cell->skeleton = nullptr;
    const int tag = spine->getTag();
    const int symbol = tag % kTagPerSize;
    if (skeletonName(symbol)) {
        poolOf(symbol, tag / kTagPerSize).push_back(spine);
    } else {
        spine->release();
    }
}

// A column holds three rows below the window and one more outside it: 7 cells leave 3 rows.
// Without a stream the answer is 0, which makes placeOf return each place unchanged.
int BigiconShowView::rowsInWindow() const { return stream ? stream->cellsPerColumn - kRowsBelow - 1 : 0; }

BigiconShowView::Place BigiconShowView::placeOf(int reel, int row) const {
    if (!stream || reel < kFirstBlockReel || reel > kLastBlockReel || row < 0 || row >= rowsInWindow()) {
        return {reel, row, false};
    }
    // Reel 2, row 1 reads stream column 1, row 4. If that item is not drawn and its corner is
    // column 0, row 3, the highlight goes to reel 1, row 0.
    const RandomEngine::Item& item = stream->itemAt(reel - kFirstBlockReel, row + kRowsBelow);
    const int cornerRow = item.cornerRow - kRowsBelow;
    // A square's corner always rests in the window; a place whose corner does not lights itself.
    if (item.drawn || cornerRow < 0 || cornerRow >= rowsInWindow()) return {reel, row, false};
    return {item.cornerColumn + kFirstBlockReel, cornerRow, true};
}

// Does no range check of its own: it is called with places that placeOf has reported as under a
// square.
ItemImpl* BigiconShowView::blockCellAt(int reel, int row) const {
    if (!bigiconSpin || !bigiconSpin->block) return nullptr;
    return bigiconSpin->block->cellAt(reel - kFirstBlockReel, row + kRowsBelow);
}

void BigiconShowView::onShowBegin() {
    // Borrowed from the block, not retained.
    stream = bigiconSpin && bigiconSpin->block ? bigiconSpin->block->stream.get() : nullptr;
    if (!stream) logx::debug("big-icon presentation without its block: reels 1-3 show the reply");
    const SceneType& venue = *SceneType::_currentPtr;
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            ItemImpl* cell = cellAt(reel, row);
            if (!cell) continue;
            // A cell may still hold an animation from an earlier show; it returns to its pool
            // before the symbol changes.
            giveBackSpine(cell);
            int symbol = symbolAt(reel, row);
            int size = 1;
            bool drawn = true;
            if (stream && reel >= kFirstBlockReel && reel <= kLastBlockReel && row < rowsInWindow()) {
                const RandomEngine::Item& item = stream->itemAt(reel - kFirstBlockReel, row + kRowsBelow);
                symbol = item.symbol;
                size = item.size;
                drawn = item.drawn;
            }
            // Without a symbol the cell keeps its former look and position, and gets no animation.
            if (symbol < 0) continue;
            cell->change(symbol, size);
            const engine::Vec2 centre = cellgeometry::cellCentre(venue, reel, row);
            // Only a drawn cell is moved to the middle of its square; a covered one stays on its
            // own centre. The clamp keeps the size within sizeOffsets.
            cell->setPosition(drawn ? centre + sizeOffsets[static_cast<std::size_t>(std::clamp(size, 0, 4))] : centre);
            if (symbol < kFirstSpecial || !drawn) continue;
            if (engine::SkeletonAnimation* spine = popSpine(symbol, size)) {
                spine->setVisible(false);
                spine->setPosition(cell->getPosition());
                screen->showCellLayer->addChild(spine, kSpineZOrder);
                cell->skeleton = spine;
                // The layer and the cell hold it now.
                spine->release();
            }
        }
    }
    setShown(screen->showCellLayer, true);
    setShown(screen->backdropLayer, true);
    setShown(screen->frameLayer, true);
}

void BigiconShowView::onShowStoped() {
    setShown(screen->showCellLayer, false);
    setShown(screen->backdropLayer, false);
    setShown(screen->frameLayer, false);
    // A fade still running would go on changing the dim node's opacity after it is hidden.
    dimNode->stopAllActions();
    dimNode->setVisible(false);
    const SceneType& venue = *SceneType::_currentPtr;
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            engine::Sprite* piece = backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
            // The backdrop piece doubles as the record of a lit place, as showItem shows it for
            // the winning place itself and not for the corner. This pass ends before the cells are
            // stripped below, because stopItem may reach a different cell, the corner, while its
            // animation is still attached.
            if (piece && piece->isVisible()) stopItem(reel, row);
        }
    }
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            ItemImpl* cell = cellAt(reel, row);
            if (!cell) continue;
            giveBackSpine(cell);
            // Corners moved onto their squares go back onto their cells.
            cell->setPosition(cellgeometry::cellCentre(venue, reel, row));
        }
    }
    lines->hideAll();
}

void BigiconShowView::showItem(int reel, int row, int kind, int colourIndex) {
    if (reel < 0 || reel >= reelCount || row < 0 || row >= rowsOf(reel)) return;
    // The backdrop marks the place that won, even when frame and animation go to the corner of a
    // square.
    setShown(backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)], true);
    const Place lit = placeOf(reel, row);
    if (lit.underSquare) setShown(blockCellAt(lit.reel, lit.row), false);
    ItemImpl* cell = cellAt(lit.reel, lit.row);
    const std::size_t colour = static_cast<std::size_t>(colourIndex) % LineImpl::lineColors.size();
    // The frame spans the whole square when the lit cell is a corner; a size below 1 counts as a
    // single cell.
    frames->play(lit.reel, lit.row, LineImpl::lineColors[colour], cell ? std::max(cell->size, 1) : 1);
    if (cell) cell->showAnimation(flipActions[static_cast<std::size_t>(std::clamp(kind, 0, ordinaryKind()))]);
}

// Undoes showItem by resolving the place through the same stream. Places under one square share
// its corner, so the first of them to stop ends the corner's frame and animation.
void BigiconShowView::stopItem(int reel, int row) {
    if (reel < 0 || reel >= reelCount || row < 0 || row >= rowsOf(reel)) return;
    setShown(backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)], false);
    const Place lit = placeOf(reel, row);
    if (lit.underSquare) setShown(blockCellAt(lit.reel, lit.row), true);
    frames->stop(lit.reel, lit.row);
    if (ItemImpl* cell = cellAt(lit.reel, lit.row)) cell->stopAnimation();
}

/*
 * Draws the card table's win highlights: a flipping card, a cut of the table picture and a
 * coloured frame for each lit place, with dim strips fading in and out and the winning lines. init
 * builds the nodes and action templates once; onShowBegin puts the reply's cards on them and shows
 * the layers; the item and line methods then only switch them on and off. Each call of
 * showAllLines or showLineItems starts one wait that calls the presentation's dispatchCenter, and
 * without it the line loop would stand still. Templates are cloned for each run, since an action
 * object drives one target at a time.
 */
#include "machine/show/CasinoShowView.h"

#include <cstddef>

#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/LineTable.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "machine/reel/CasinoItem.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"

namespace {

// Null is let through, as in drop, which gives the reference back in the destructor.
void keep(engine::Ref* object) {
    if (object) object->retain();
}

void drop(engine::Ref* object) {
    if (object) object->release();
}

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Column first, then row, with no range check: callers pass loop indices or places that inTable
// has accepted.
template <class T>
T* at(std::array<std::array<T*, CasinoShowView::kPlaces>, CasinoShowView::kPlaces>& places, int column, int row) {
    return places[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

}  // namespace

CasinoShowView* CasinoShowView::create(GameBaseControl* control, CasinoShowImpl* presentation) {
    auto* view = new CasinoShowView();
    if (!view->init(control, presentation)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CasinoShowView::~CasinoShowView() {
    // The cards, pieces and dim layers belong to the screen, which may already be gone.
    drop(lines);
    drop(frames);
    for (auto* action : flipActions) drop(action);
    for (auto* action : fadeActions) drop(action);
    drop(waitAction);
}

bool CasinoShowView::init(GameBaseControl* control, CasinoShowImpl* presentation) {
    if (!control || !control->view || !presentation) return false;
    show = presentation;
    screen = control->view;
    spin = control->spin;
    // The layers are used without further null checks when the nodes are built, so a screen
    // lacking one is refused here.
    if (!screen->showCellLayer || !screen->backdropLayer || !screen->lineLayer || !screen->frameLayer) {
        logx::error("the card table's screen has not the presentation's layers");
        return false;
    }
    lines = LineImpl::create(screen->lineLayer);
    frames = FrameImpl::create(screen->frameLayer);
    if (!lines || !frames) return false;
    keep(lines);
    keep(frames);
    createItems();
    createActions();
    return true;
}

// Relative to the screen's centre: column 0, row 0 lies at (-276, -111), and each further column
// or row adds one card step.
engine::Vec2 CasinoShowView::cardOffset(int column, int row) {
    return engine::Vec2(-276 + kCardStepX * static_cast<float>(column), 165 - 276 + kCardStepY * static_cast<float>(row));
}

// The row a line crosses in a column, or -1 for an unknown line or column. The callers pass -1 on
// to showItem and stopItem, where the inTable check has to turn it away.
int CasinoShowView::rowOf(int line, int column) {
    if (line < 0 || static_cast<std::size_t>(line) >= LineTable::A3X5.size() || column < 0 || column >= kColumns) return -1;
    return LineTable::A3X5[static_cast<std::size_t>(line)][column];
}

void CasinoShowView::createItems() {
    dimNode = engine::Node::create();
    // Lets the fade run on the parent alone: the strips take over its opacity, which they would
    // otherwise ignore.
    dimNode->setCascadeOpacityEnabled(true);
    screen->addChild(dimNode, kDimZOrder);
    dimNode->setVisible(false);
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    for (int i = 0; i < kColumns; ++i) {
        const float x = static_cast<float>(i);
        for (int j = 0; j < kRows; ++j) {
            const float y = static_cast<float>(j);
            CasinoItem* card = CasinoItem::create();
            if (card) {
                card->setPosition(centre + cardOffset(i, j));
                card->setVisible(false);
                screen->showCellLayer->addChild(card);
            }
            // A card that could not be created is stored as null, and the users of the array test
            // for it. The same goes for the backdrop pieces below.
            showCards[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = card;
            // Picture rows count from the top, table rows from the bottom, hence 2 - y: row 0 is
            // cut two steps below 149 and row 2 at 149 itself. Column 0 starts at 318 - 4 = 314.
            const engine::Rect cut(kPieceStep * x + 318 - 4, 149 + kPieceStep * (2 - y), kPieceSize, kPieceSize);
            engine::Sprite* piece = engine::Sprite::create(kTablePicture, cut);
            if (piece) {
                piece->setPosition(engine::Vec2(kPieceStep * x - 4, kPieceStep * (y + 1)));
                piece->setVisible(false);
                screen->backdropLayer->addChild(piece);
            }
            backdropPieces[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = piece;
        }
        // One strip per column, as high as all rows together. A colour layer is placed by its
        // lower left corner, so 70.5 is taken off both ways: the first strip starts at (-342.5,
        // -181.5) from the centre.
        auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), kPieceStep, kRows * kPieceStep);
        dim->setPosition(centre + engine::Vec2(-272, 165) + engine::Vec2(kPieceStep * x, -276) - engine::Vec2(70.5f, 70.5f));
        dimNode->addChild(dim);
    }
    // Stays hidden until onShowBegin.
    screen->frameLayer->setVisible(false);
}

void CasinoShowView::createActions() {
    for (std::size_t k = 0; k < kActionKinds; ++k) {
        // The horizontal scale runs 1, 0, -1, 0, 1, so the card seems to turn once about its
        // upright axis and is mirrored halfway. It ends at the scale it began with.
        flipActions[k] = engine::Sequence::create(
            engine::EaseSineIn::create(engine::ScaleTo::create(kFlipQuarter, 0.0f, 1.0f)),
            engine::EaseSineOut::create(engine::ScaleTo::create(kFlipQuarter, -1.0f, 1.0f)),
            engine::EaseSineIn::create(engine::ScaleTo::create(kFlipQuarter, 0.0f, 1.0f)),
            engine::EaseSineOut::create(engine::ScaleTo::create(kFlipQuarter, 1.0f, 1.0f)), nullptr);
        fadeActions[k] = engine::Sequence::create(engine::FadeIn::create(kFadeTime), engine::DelayTime::create(kFadeHold),
                                                  engine::FadeOut::create(kFadeTime), nullptr);
        // The factories return autoreleased actions; without this reference the templates would be
        // gone before their first clone.
        keep(flipActions[k]);
        keep(fadeActions[k]);
    }
    CasinoShowImpl* presentation = show;
    // Each run advances the presentation by one step, so a step must start exactly one. The
    // callback holds a plain pointer to the presentation, which has to outlive every running
    // clone.
    waitAction = engine::Sequence::create(engine::DelayTime::create(kWaitTime),
                                          engine::CallFunc::create([presentation] { presentation->dispatchCenter(); }),
                                          nullptr);
    keep(waitAction);
}

void CasinoShowView::onShowBegin() {
    const auto reply = NetworkData::spinResponse;
    // A missing or short reply is tolerated: cards without a value keep their former face, and the
    // layers are shown all the same.
    for (int i = 0; i < kColumns && reply; ++i) {
        if (static_cast<std::size_t>(i) >= reply->slot.size()) break;
        const auto& column = reply->slot[static_cast<std::size_t>(i)];
        for (int j = 0; j < kRows && static_cast<std::size_t>(j) < column.size(); ++j) {
            if (CasinoItem* card = at(showCards, i, j)) card->change(column[static_cast<std::size_t>(j)]);
        }
    }
    for (engine::Node* layer : {screen->showCellLayer, screen->lineLayer, screen->backdropLayer, screen->frameLayer}) {
        setShown(layer, true);
    }
}

void CasinoShowView::onShowStoped() {
    for (engine::Node* layer : {screen->showCellLayer, screen->lineLayer, screen->backdropLayer, screen->frameLayer}) {
        setShown(layer, false);
    }
    // The fade is stopped before hiding, or it would go on changing the opacity unseen.
    dimNode->stopAllActions();
    dimNode->setVisible(false);
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            // A frame on show is the sign that a place is lit, since showItem starts one for each
            // place it accepts.
            if (frames->isFrameShow(i, j)) stopItem(i, j);
        }
    }
    lines->hideAll();
}

void CasinoShowView::showItem(int column, int row, int kind, int lineColour) {
    if (!inTable(column, row)) return;
    setShown(at(backdropPieces, column, row), true);
    // A negative colour counts as 0, and line numbers beyond the palette start over from its
    // beginning.
    const std::size_t colour = static_cast<std::size_t>(lineColour < 0 ? 0 : lineColour) % LineImpl::lineColors.size();
    frames->play(column, row, LineImpl::lineColors[colour], 1);
    if (CasinoItem* card = at(showCards, column, row)) {
        card->setVisible(true);
        // An unknown kind falls back to the flip used for lines.
        const std::size_t k = static_cast<std::size_t>(kind < 0 || kind >= kActionKinds ? kLineKind : kind);
        card->runAction(flipActions[k]->clone());
    }
}

void CasinoShowView::stopItem(int column, int row) {
    if (!inTable(column, row)) return;
    setShown(at(backdropPieces, column, row), false);
    frames->stop(column, row);
    if (CasinoItem* card = at(showCards, column, row)) {
        // A flip cut short leaves the card narrowed or mirrored, so the scale is put back to 1
        // below, ready for the next one.
        card->stopAllActions();
        card->setVisible(false);
        card->setScale(1);
    }
}

void CasinoShowView::showLineItems(int entryIndex, int) {
    const auto reply = NetworkData::spinResponse;
    // The entry must hold the full card layout, because the fields below are read without any
    // further check.
    const bool readable = reply && entryIndex >= 0 && static_cast<std::size_t>(entryIndex) < reply->lineWinInfo.size() &&
                          reply->lineWinInfo[static_cast<std::size_t>(entryIndex)].size() >= LineWinEntry::kCardValues;
    if (!readable) {
        // The reply check keeps such entries out; should one come, the loop still goes on.
        logx::error("card line entry %d cannot be shown", entryIndex);
        show->runAction(waitAction->clone());
        return;
    }
    const Entry& e = reply->lineWinInfo[static_cast<std::size_t>(entryIndex)];
    const int line = e[LineWinEntry::kLine];
    for (int c = 0; c < kColumns; ++c) {
        // A value other than 0 in a column's field means that the card there belongs to the win;
        // the other cards on the line stay dark.
        if (e[LineWinEntry::kCardFirstColumn + static_cast<std::size_t>(c)] != 0) showItem(c, rowOf(line, c), kLineKind, line);
    }
    // An earlier fade may still be running. It is stopped and the opacity set to 0, so that the
    // new one begins from nothing.
    dimNode->stopAllActions();
    dimNode->setVisible(true);
    dimNode->setOpacity(0);
    dimNode->runAction(fadeActions[kLineKind]->clone());
    // The wait travels with the line when the line has a path. Otherwise it runs on the
    // presentation itself, so that the next step still comes.
    if (line >= 0 && static_cast<std::size_t>(line) < lines->paths.size()) {
        lines->play(line, waitAction->clone());
    } else {
        show->runAction(waitAction->clone());
    }
}

// Takes the line's own number, whereas showLineItems takes the entry's index in the reply. All
// columns are stopped, without asking which of them were lit.
void CasinoShowView::stopLineItems(int lineNumber, int) {
    lines->stop(lineNumber);
    for (int c = 0; c < kColumns; ++c) stopItem(c, rowOf(lineNumber, c));
    dimNode->stopAllActions();
    dimNode->setVisible(false);
}

void CasinoShowView::showAllLines() {
    const auto reply = NetworkData::spinResponse;
    const std::size_t count = reply ? reply->lineWinInfo.size() : 0;
    bool waiting = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Entry& e = reply->lineWinInfo[k];
        if (e.empty()) continue;
        const int line = e[LineWinEntry::kLine];
        const bool known = line >= 0 && static_cast<std::size_t>(line) < lines->paths.size();
        // Only the last entry carries the wait, so several lines still make one step. Of three
        // entries with known lines, the first two play plainly and the third brings the next step.
        if (k + 1 == count && known) {
            lines->play(line, waitAction->clone());
            waiting = true;
        } else {
            lines->play(line);
        }
    }
    // Covers an empty list as well as a last entry that is empty or names a line without a path.
    if (!waiting) show->runAction(waitAction->clone());
}

// Hiding the lines is enough, as showAllLines lights neither cards nor the dim strips.
void CasinoShowView::stopAllLines() { lines->hideAll(); }

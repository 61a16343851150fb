/*
 * Lights the cells, pay lines and dimming of a presentation, and tells it when a highlight has
 * lasted long enough. Hidden twins of the reel cells and cut-outs of the backdrop are made once in
 * init; onShowBegin gives the twins the reply's symbols, and the show calls light some of them.
 * Every symbol kind has its own flip, fade and wait, timed by its skeleton. The waits run on the
 * presentation and end in its dispatchCenter, so a show call drives the next step. Each stop call
 * works out its cells from the reply again, which must be the same one as when they were lit.
 */
#include "machine/show/GeneralShowView.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/fly/FlyingExp.h"
#include "core/log/logx.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SourceTable.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/lines/CellGeometry.h"
#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/ItemXpWord.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

// The skeleton of each special symbol from the wild on, in the venue's skeleton folder.
constexpr const char* kSkeletonNames[GeneralShowView::kSpecialSymbols] = {"wild",    "scatter",  "bonus",
                                                                         "jackpot", "special4", "special5"};
constexpr const char* kSkeletonAnimation = "animation";

void keep(engine::Ref* object) {
    if (object) object->retain();
}

void drop(engine::Ref* object) {
    if (object) object->release();
}

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

GeneralShowView* GeneralShowView::create(GameBaseControl* control, GameBaseShow* presentation) {
    auto* view = new GeneralShowView();
    if (!view->init(control, presentation)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GeneralShowView::~GeneralShowView() {
    // The screen's nodes (pieces, dim layers) belong to the screen, which may already be gone.
    drop(lines);
    drop(frames);
    for (auto* action : flipActions) drop(action);
    for (auto* action : waitActions) drop(action);
    for (auto* action : fadeActions) drop(action);
    for (auto& pool : skeletonPools) {
        for (auto* skeleton : pool) drop(skeleton);
    }
}

bool GeneralShowView::init(GameBaseControl* control, GameBaseShow* presentation) {
    const SceneType* venue = SceneType::_currentPtr;
    if (!control || !control->view || !presentation || !venue) return false;
    show = presentation;
    screen = control->view;
    spin = control->spin;
    if (!screen->showCellLayer || !screen->backdropLayer) return false;
    slotType = venue->slotType;
    // The reel, row and kind counts are held to the sizes of the fixed arrays, so the loops below
    // need no further checks.
    reelCount = std::min(slotType->reelCount, kMaxReels);
    specialItemCount = std::clamp(venue->specialItemCount, 0, kSpecialSymbols);
    const engine::Size cell = cellgeometry::cellSize(*venue);
    cellWidth = cell.width;
    cellHeight = cell.height;
    lines = LineImpl::create(screen->lineLayer);
    frames = FrameImpl::create(screen->frameLayer);
    if (!lines || !frames) return false;
    keep(lines);
    keep(frames);
    createItems();
    createActions();
    return true;
}

// The reel has to be in range. Going through this for the number of rows keeps the loops within
// the arrays on a venue with taller reels.
int GeneralShowView::rowsOf(int reel) const {
    return std::min(slotType->rowsPerReel[static_cast<std::size_t>(reel)], kMaxRows);
}

void GeneralShowView::createItems() {
    const SceneType& venue = *SceneType::_currentPtr;
    dimNode = engine::Node::create();
    // Lets the fade run once on the parent and reach the dim layer of every reel.
    dimNode->setCascadeOpacityEnabled(true);
    dimNode->setVisible(false);
    screen->addChild(dimNode, kDimZOrder);
    const engine::Vec2 anchor = venue.sourceTable->anchors[0];
    for (int reel = 0; reel < reelCount; ++reel) {
        const engine::Vec2 origin = cellgeometry::columnOrigin(venue, reel);
        const int rows = rowsOf(reel);
        for (int row = 0; row < rows; ++row) {
            const engine::Vec2 at = cellgeometry::cellCentre(venue, reel, row);
            ItemImpl* cell = ItemImpl::create();
            if (cell) {
                cell->setPosition(at);
                cell->setVisible(false);
                screen->showCellLayer->addChild(cell);
            }
            // A cell or piece that could not be made stays null in its place, and the users of
            // these tables test for it.
            showCells[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)] = cell;
            // Screen rows count upwards while the picture's rows count downwards, so a higher row
            // gives a smaller y. With cells 100 high and the two anchors 400 apart, row 0 is cut
            // at 250 and row 1 at 150, before the inset. The cut is a little smaller than the cell
            // by pieceShrink.
            const engine::Rect cut(origin.x - anchor.x + (static_cast<float>(reel) - 0.5f) * cellWidth + kPieceInset,
                                   anchor.y - origin.y + (-1.5f - static_cast<float>(row)) * cellHeight + kPieceInset,
                                   cellWidth - pieceShrink, cellHeight - pieceShrink);
            engine::Sprite* piece = engine::Sprite::create(venue.sourceTable->backdropImage, cut);
            if (piece) {
                piece->setPosition(at);
                piece->setVisible(false);
                screen->backdropLayer->addChild(piece);
            }
            backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)] = piece;
        }
        auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), cellWidth,
                                               static_cast<float>(rows) * cellHeight);
        // Half a cell down and left of the bottom cell's centre is the reel's corner. A centre of
        // (200, 150) with cells of 120 by 100 gives (140, 100), and three rows make the layer 300
        // high.
        dim->setPosition(cellgeometry::cellCentre(venue, reel, 0) - engine::Vec2(cellWidth / 2, cellHeight / 2));
        dimNode->addChild(dim);
    }
}

const char* GeneralShowView::skeletonName(int symbol) {
    const int index = symbol - kFirstSpecial;
    // Ordinary symbols, and numbers past the table, have no skeleton and give null.
    return index >= 0 && index < kSpecialSymbols ? kSkeletonNames[index] : nullptr;
}

engine::SkeletonAnimation* GeneralShowView::createSkeleton(int symbol) const {
    const char* name = skeletonName(symbol);
    if (!name) return nullptr;
    const std::string base = SceneType::_currentPtr->sourceTable->resourceDir + SourceTable::skeletonFolder + name;
    // The caller has to retain the skeleton to keep it; both callers do so before it goes into a
    // pool or a cell.
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    if (skeleton) {
        // The tag says whose pool the skeleton goes back to.
        skeleton->setTag(symbol);
        skeleton->setVisible(false);
    }
    return skeleton;
}

void GeneralShowView::createActions() {
    for (int kind = 0; kind < kindCount(); ++kind) {
        float a = kOrdinaryTime;
        if (kind < specialItemCount) {
            // A symbol whose skeleton cannot be read lights as long as an ordinary line.
            if (engine::SkeletonAnimation* skeleton = createSkeleton(kFirstSpecial + kind)) {
                a = skeleton->getAnimationDuration(kSkeletonAnimation);
                skeleton->retain();
                // The skeleton read for its duration is kept as the first of its pool, so the
                // first cell that needs it loads nothing.
                skeletonPools[static_cast<std::size_t>(kind)].push_back(skeleton);
            }
        }
        const std::size_t k = static_cast<std::size_t>(kind);
        durations[k] = a;
        // Four quarters turn the card about its upright axis: the width goes to 0, to -1
        // (mirrored), to 0 and back to 1. A duration of 2 seconds gives 0.5 for each quarter.
        flipActions[k] = engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(a / 4, 0.0f, 1.0f)),
                                                  engine::EaseSineOut::create(engine::ScaleTo::create(a / 4, -1.0f, 1.0f)),
                                                  engine::EaseSineIn::create(engine::ScaleTo::create(a / 4, 0.0f, 1.0f)),
                                                  engine::EaseSineOut::create(engine::ScaleTo::create(a / 4, 1.0f, 1.0f)),
                                                  nullptr);
        // A local copy lets the callback hold the presentation and not this view. The pointer is
        // not retained; the wait runs on the presentation itself.
        GameBaseShow* presentation = show;
        waitActions[k] = engine::Sequence::create(engine::DelayTime::create(a + kWaitExtra),
                                                  engine::CallFunc::create([presentation] { presentation->dispatchCenter(); }),
                                                  nullptr);
        waitActions[k]->setTag(waitTag);
        // The three parts add up to the flip's time: for 2 seconds, 0.4 to darken, 1.2 to hold and
        // 0.4 to clear.
        fadeActions[k] = engine::Sequence::create(engine::FadeIn::create(a * 0.2f), engine::DelayTime::create(a * 0.6f),
                                                  engine::FadeOut::create(a * 0.2f), nullptr);
        keep(flipActions[k]);
        keep(waitActions[k]);
        keep(fadeActions[k]);
    }
}

float GeneralShowView::durationOf(int kind) const {
    // A kind this venue does not have falls back to the nearest one in range.
    return durations[static_cast<std::size_t>(std::clamp(kind, 0, ordinaryKind()))];
}

void GeneralShowView::runWait(int kind) {
    // The stored wait is a template and each run takes a clone, because a running action keeps its
    // own target and progress.
    engine::FiniteTimeAction* wait = waitActions[static_cast<std::size_t>(std::clamp(kind, 0, ordinaryKind()))]->clone();
    wait->setTag(waitTag);
    // Run on the presentation and not on a node of the screen, so that its stopShow cancels the
    // wait with its other actions.
    show->runAction(wait);
}

int GeneralShowView::symbolAt(int reel, int row) {
    const auto reply = NetworkData::spinResponse;
    // -1 answers for a missing reply and for a place outside its grid. No special symbol matches
    // it, so callers can compare without a test of their own.
    if (!reply || reel < 0 || row < 0 || static_cast<std::size_t>(reel) >= reply->slot.size()) return -1;
    const auto& column = reply->slot[static_cast<std::size_t>(reel)];
    return static_cast<std::size_t>(row) < column.size() ? column[static_cast<std::size_t>(row)] : -1;
}

int GeneralShowView::kindOf(int symbol) const {
    const int kind = symbol - kFirstSpecial;
    // A special symbol beyond the venue's count is treated as ordinary: with a count of 3, the
    // symbol at kFirstSpecial + 1 is kind 1, and the one at kFirstSpecial + 4 gets the ordinary
    // kind.
    return kind >= 0 && kind < specialItemCount ? kind : ordinaryKind();
}

ItemImpl* GeneralShowView::cellAt(int reel, int row) const {
    // There is no range check here; callers pass a reel and row from the loops or after their own
    // test.
    return showCells[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
}

void GeneralShowView::lendSkeleton(ItemImpl* cell, int symbol) {
    const int special = symbol - kFirstSpecial;
    if (special < 0 || special >= kSpecialSymbols) return;
    auto& pool = skeletonPools[static_cast<std::size_t>(special)];
    engine::SkeletonAnimation* skeleton = nullptr;
    // A pool runs dry when a symbol lands more often than before. With three of a kind the first
    // takes the pooled skeleton and two more are loaded; once handed back, all three serve later
    // spins.
    if (pool.empty()) {
        skeleton = createSkeleton(symbol);
        if (!skeleton) return;
        skeleton->retain();
    } else {
        skeleton = pool.back();
        pool.pop_back();
    }
    skeleton->setVisible(false);
    // Centred on the cell again, wherever its last use left it.
    skeleton->setPosition(engine::Vec2());
    cell->addChild(skeleton);
    cell->skeleton = skeleton;
    // The pool's reference is the cell's now.
    skeleton->release();
}

void GeneralShowView::takeBackSkeleton(ItemImpl* cell) {
    if (!cell->skeleton) return;
    engine::SkeletonAnimation* skeleton = cell->skeleton.get();
    // Held before it leaves the cell, which may have the last references to it. This reference
    // passes to the pool below, or is given up when the tag names no pool.
    skeleton->retain();
    skeleton->setVisible(false);
    skeleton->removeFromParent();
    cell->skeleton = nullptr;
    const int special = skeleton->getTag() - kFirstSpecial;
    if (special >= 0 && special < kSpecialSymbols) {
        skeletonPools[static_cast<std::size_t>(special)].push_back(skeleton);
    } else {
        skeleton->release();
    }
}

void GeneralShowView::onShowBegin() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            ItemImpl* cell = cellAt(reel, row);
            const int symbol = symbolAt(reel, row);
            if (!cell || symbol < 0) continue;
            // The old skeleton goes back to its pool before the symbol changes, otherwise the cell
            // would keep it as a second child beside the new one. The next cells can then borrow
            // it at once.
            takeBackSkeleton(cell);
            cell->change(symbol);
            lendSkeleton(cell, symbol);
        }
    }
    setShown(screen->showCellLayer, true);
    setShown(screen->backdropLayer, true);
    setShown(screen->frameLayer, true);
}

void GeneralShowView::onShowStoped() {
    setShown(screen->showCellLayer, false);
    setShown(screen->backdropLayer, false);
    setShown(screen->frameLayer, false);
    dimNode->stopAllActions();
    dimNode->setVisible(false);
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            // The frame tells which cells are lit, whichever show call lit them, so a stop in the
            // middle of any highlight clears them.
            if (frames->isFrameShow(reel, row)) stopItem(reel, row);
        }
    }
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            // Skeletons come off in a second pass, after the lit cells have been stopped with
            // their skeletons still in place.
            if (ItemImpl* cell = cellAt(reel, row)) takeBackSkeleton(cell);
        }
    }
    lines->hideAll();
}

void GeneralShowView::showItem(int reel, int row, int kind, int colourIndex) {
    // Places outside the reels are ignored, since line tables and replies may name more than this
    // venue shows.
    if (reel < 0 || reel >= reelCount || row < 0 || row >= rowsOf(reel)) return;
    setShown(backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)], true);
    const std::size_t colour = static_cast<std::size_t>(colourIndex) % LineImpl::lineColors.size();
    frames->play(reel, row, LineImpl::lineColors[colour], 1);
    if (ItemImpl* cell = cellAt(reel, row)) {
        cell->showAnimation(flipActions[static_cast<std::size_t>(std::clamp(kind, 0, ordinaryKind()))]);
    }
}

void GeneralShowView::stopItem(int reel, int row) {
    if (reel < 0 || reel >= reelCount || row < 0 || row >= rowsOf(reel)) return;
    setShown(backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)], false);
    frames->stop(reel, row);
    if (ItemImpl* cell = cellAt(reel, row)) cell->stopAnimation();
}

GeneralShowView::LitCells GeneralShowView::litCellsOf(const Entry& entry) const {
    LitCells lit;
    lit.kind = ordinaryKind();
    // An entry without a count, or with a line the venue lacks, lights no cells and counts as
    // ordinary. Its wait still runs, so the presentation goes on.
    if (entry.size() <= LineWinEntry::kCount) return lit;
    const int line = entry[LineWinEntry::kLine];
    if (line < 0 || static_cast<std::size_t>(line) >= slotType->lineTable.size()) return lit;
    lit.line = line;
    const auto& rows = slotType->lineTable[static_cast<std::size_t>(line)];
    // Bonus symbols need not be neighbours, so the count is not used and the whole line is
    // searched: with a bonus on reels 0, 2 and 4, those three light and reels 1 and 3 stay dark.
    if (entry[LineWinEntry::kSymbol] == kFirstSpecial + kBonusKind) {
        lit.kind = std::min(kBonusKind, ordinaryKind());
        for (int reel = 0; reel < reelCount; ++reel) {
            if (symbolAt(reel, rows[reel]) == kFirstSpecial + kBonusKind) lit.cells.push_back({reel, rows[reel]});
        }
        return lit;
    }
    // Other wins run from the left: a count of 3 lights reels 0, 1 and 2. The clamp keeps a count
    // from the reply within the reels.
    const int count = std::clamp(entry[LineWinEntry::kCount], 0, reelCount);
    for (int reel = 0; reel < count; ++reel) {
        const int symbol = symbolAt(reel, rows[reel]);
        // The last special symbol in the run sets the timing of the whole line. With specials on
        // reels 0 and 2, the kind on reel 2 is the one kept.
        if (symbol >= kFirstSpecial) lit.kind = kindOf(symbol);
        lit.cells.push_back({reel, rows[reel]});
    }
    return lit;
}

void GeneralShowView::showLineItems(const Entry& entry, bool wait) {
    const LitCells lit = litCellsOf(entry);
    for (const auto& [reel, row] : lit.cells) showItem(reel, row, lit.kind, lit.line);
    // showBonuses calls this once per line, so an earlier fade may still be running. It is
    // dropped, and the dimming starts again from clear.
    dimNode->stopAllActions();
    dimNode->setVisible(true);
    dimNode->setOpacity(0);
    dimNode->runAction(fadeActions[static_cast<std::size_t>(lit.kind)]->clone());
    lines->play(lit.line);
    // A caller that lights several entries passes false and starts one wait itself; a wait for
    // each entry would dispatch several times.
    if (wait) runWait(lit.kind);
}

void GeneralShowView::stopLineItems(const Entry& entry) {
    // Worked out in the same way as when the line was lit, so the same cells are put out.
    const LitCells lit = litCellsOf(entry);
    lines->stop(lit.line);
    for (const auto& [reel, row] : lit.cells) stopItem(reel, row);
    dimNode->stopAllActions();
    dimNode->setVisible(false);
}

void GeneralShowView::showAllLines() {
    if (const auto reply = NetworkData::spinResponse) {
        for (const auto& entry : reply->lineWinInfo) {
            if (!entry.empty()) lines->play(entry[LineWinEntry::kLine]);
        }
    }
    // Only the pay lines are drawn here and no cell flips. The wait runs even without a line to
    // draw, because the step after it depends on it.
    runWait(ordinaryKind());
}

void GeneralShowView::stopAllLines() { lines->hideAll(); }

void GeneralShowView::showJackpots() {
    const auto reply = NetworkData::spinResponse;
    // A jackpot reply may come without its line: the jackpot's time still passes, with nothing lit.
    if (!reply || reply->lineWinInfo.empty()) {
        runWait(kJackpotKind);
        return;
    }
    // The last entry of the reply is taken as the jackpot's line, and stopJackpots takes the same
    // one.
    showLineItems(reply->lineWinInfo.back(), true);
}

void GeneralShowView::stopJackpots() {
    const auto reply = NetworkData::spinResponse;
    if (reply && !reply->lineWinInfo.empty()) stopLineItems(reply->lineWinInfo.back());
}

void GeneralShowView::showBonuses() {
    if (const auto reply = NetworkData::spinResponse) {
        for (const auto& entry : reply->lineWinInfo) {
            if (entry.size() > LineWinEntry::kSymbol && entry[LineWinEntry::kSymbol] == kFirstSpecial + kBonusKind) {
                // No wait for the single line; the one at the end covers all of them and runs even
                // if no bonus line was found.
                showLineItems(entry, false);
            }
        }
    }
    runWait(kBonusKind);
}

void GeneralShowView::stopBonuses() {
    if (const auto reply = NetworkData::spinResponse) {
        for (const auto& entry : reply->lineWinInfo) {
            if (entry.size() > LineWinEntry::kSymbol && entry[LineWinEntry::kSymbol] == kFirstSpecial + kBonusKind) {
                stopLineItems(entry);
            }
        }
    }
}

void GeneralShowView::champShowBonuses() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            // Found by symbol over the whole grid, so a bonus off the pay lines lights too. Colour
            // 0 is used as no line is involved, and the reels are not dimmed.
            if (symbolAt(reel, row) == kFirstSpecial + kBonusKind) showItem(reel, row, kBonusKind, 0);
        }
    }
    runWait(kBonusKind);
}

void GeneralShowView::champStopBonuses() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            if (symbolAt(reel, row) == kFirstSpecial + kBonusKind) stopItem(reel, row);
        }
    }
}

void GeneralShowView::showScatters() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            // A scatter counts wherever it lands, so the grid is searched and the line entries are
            // not read.
            if (symbolAt(reel, row) == kFirstSpecial + kScatterKind) showItem(reel, row, kScatterKind, 0);
        }
    }
    runWait(kScatterKind);
}

void GeneralShowView::stopScatters() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            if (symbolAt(reel, row) == kFirstSpecial + kScatterKind) stopItem(reel, row);
        }
    }
}

void GeneralShowView::showExpAdd() {
    const auto reply = NetworkData::spinResponse;
    if (!reply) return;
    // Starts above the longest flight to mean that nothing flew. Flights of 0.8 and 0.6 seconds
    // leave 0.6, the first arrival.
    float first = kLongestExpFlight + 1;
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            if (symbolAt(reel, row) != Constant::EXP_ADD_ITEM) continue;
            showItem(reel, row, kExpKind, 0);
            ItemImpl* cell = cellAt(reel, row);
            if (screen->flyingExp && cell && cell->getParent()) {
                // The flight starts outside the cell's layer, so the cell's place is turned into
                // world coordinates first.
                const engine::Vec2 from = cell->getParent()->convertToWorldSpace(cell->getPosition());
                first = std::min(first, screen->flyingExp->showExp(from));
            }
        }
    }
    runWait(kExpKind);
    // Taken from the reply as the new total and not added up. The panel then gets the first
    // arrival time, or -1 when no flight was started.
    UserData::experience = reply->experience;
    TopPanel::getInstance()->updateExp(first > kLongestExpFlight ? -1 : first);
}

void GeneralShowView::stopExpAdd() {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            if (symbolAt(reel, row) == Constant::EXP_ADD_ITEM) stopItem(reel, row);
        }
    }
}

void GeneralShowView::addItemXpNode(int symbol) {
    for (int reel = 0; reel < reelCount; ++reel) {
        for (int row = 0; row < rowsOf(reel); ++row) {
            // Each cell gets a node of its own, as a node can have only one parent.
            if (ItemImpl* cell = cellAt(reel, row)) cell->setAddtionNodeAndIndex(ItemXpWord::create(), symbol);
        }
    }
}

// The row comes first here, while the other methods take the reel first.
void GeneralShowView::updateItem(int row, int reel) {
    if (reel >= 0 && reel < reelCount && row >= 0 && row < rowsOf(reel)) {
        // The darts are children of the screen, so the layer's own offset is added to the cell's
        // position. Without a cell they start from the layer's origin.
        const engine::Vec2 from = cellAt(reel, row) ? cellAt(reel, row)->getPosition() + screen->showCellLayer->getPosition()
                                                    : screen->showCellLayer->getPosition();
        const float width = engine::Director::getInstance()->getWinSize().width;
        // One dart flies out past the left edge and one past the right, at the height of the cell.
        for (const float to : {-kDartOffWindow, width + kDartOffWindow}) {
            engine::Sprite* dart = engine::Sprite::createWithSpriteFrameName(kDartFrame);
            if (!dart) continue;
            dart->setPosition(from);
            screen->addChild(dart, kDartZOrder);
            // Both darts take the time of a throw to the right, whichever way they go.
            const float flight = width > 0 ? (width - from.x + kDartOffWindow) / width * kDartWindowTime : 0;
            // With a window 1000 wide, a start at 400 and kDartOffWindow counted as 100, the
            // flight takes 0.7 of kDartWindowTime. The dart turns while it flies, waits out of
            // sight and then removes itself.
            dart->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::RotateBy::create(kDartTurnTime, kDartTurn),
                                      engine::MoveTo::create(flight, engine::Vec2(to, from.y)), nullptr),
                engine::DelayTime::create(kDartStay), engine::RemoveSelf::create(), nullptr));
        }
    } else {
        logx::warn("no wild at reel %d, row %d to throw darts from", reel, row);
    }
    // The reels are told even when no dart was thrown. A spin of another type is left out.
    if (auto* reels = dynamic_cast<GeneralSpinImpl*>(spin)) reels->updateItem(row);
}

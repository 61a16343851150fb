/*
 * Lays out a data source's cells along the scrolling axis and keeps nodes for the indices in view.
 * A reload adds the cell sizes up into cumulative starts and sizes the container from the total. A
 * refresh maps the content offset back through those starts to an index range, recycles cells
 * outside it and asks the data source for the gaps. Scrolling reaches the refresh through
 * moveContainer, and a retained reference travels with each cell between the used and free lists.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/base/Create.h"
#include "platform/events/Touch.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return made(new TableViewCell(), [](TableViewCell* cell) { return cell->init(); });
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    auto* table = new TableView();
    table->dataSource_ = dataSource;
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    // Set before the first reload, because the direction decides whether widths or heights are
    // added up.
    table->setDirection(Direction::VERTICAL);
    table->autorelease();
    table->reloadData();
    return table;
}

TableView::~TableView() {
    for (auto* cell : used_) cell->release();
    for (auto* cell : free_) cell->release();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order != fillOrder_) {
        fillOrder_ = order;
        reloadData();
    }
}

void TableView::updateContentSize() {
    const long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    // Seeding with 0 gives count + 1 entries, so cell i ends at entry i + 1. Heights 40, 60 and 50
    // give 0, 40, 100, 150.
    starts_.assign(1, 0.0f);
    for (long i = 0; i < count; ++i) {
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        starts_.push_back(starts_.back() + (vertical() ? size.height : size.width));
    }
    const Size& view = getViewSize();
    getContainer()->setContentSize(vertical() ? Size(view.width, starts_.back()) : Size(starts_.back(), view.height));
}

float TableView::cellStart(long idx) const {
    return starts_[static_cast<size_t>(idx)];
}

Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || static_cast<size_t>(idx) + 1 >= starts_.size()) {
        return Vec2(0, 0);
    }
    if (!vertical()) {
        return Vec2(cellStart(idx), 0);
    }
    // Positions count up from the container's bottom, so top-down cells subtract their end from
    // the height: for heights 40, 60 and 50, cell 0 sits at 150 - 40 = 110.
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        return Vec2(0, getContainer()->getContentSize().height - cellStart(idx + 1));
    }
    return Vec2(0, cellStart(idx));
}

long TableView::indexFromOffset(float along) const {
    const long count = static_cast<long>(starts_.size()) - 1;
    // Finds the first start beyond the position and steps back one: with starts 0, 40, 100, 150,
    // position 40 finds 100 and gives index 1. Positions outside the content clamp to an end cell.
    // The caller must ensure at least one cell, or the clamp bounds cross.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), along);
    const long idx = static_cast<long>(it - starts_.begin()) - 1;
    return std::clamp(idx, 0L, count - 1);
}

void TableView::placeCell(TableViewCell* cell, long idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    if (!cell->getParent()) {
        getContainer()->addChild(cell);
    }
    if (std::find(used_.begin(), used_.end(), cell) == used_.end()) {
        cell->retain();
        used_.push_back(cell);
    }
}

// The delegate is told first, while the cell still has its index and parent. This edits used_, so
// loops that call it walk a copy.
void TableView::recycle(TableViewCell* cell) {
    if (tableDelegate_) {
        tableDelegate_->tableCellWillRecycle(this, cell);
    }
    if (touched_ == cell) {
        touched_ = nullptr;
    }
    used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
    if (cell->getParent()) {
        cell->removeFromParentAndCleanup(true);
    }
    cell->reset();
    free_.push_back(cell);  // keeps the reference used_ had
}

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) {
        return nullptr;
    }
    TableViewCell* cell = free_.front();
    free_.erase(free_.begin());
    cell->autorelease();  // the caller gets it as a new cell would come
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (auto* cell : used_) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

std::vector<TableViewCell*> TableView::getCellsInSight() const {
    std::vector<TableViewCell*> cells = used_;
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->getIdx() < b->getIdx(); });
    return cells;
}

void TableView::refreshCells() {
    // Callbacks made during a refresh can move the container and come back here; the flag makes
    // that nested call return at once.
    if (refreshing_ || !dataSource_ || starts_.empty()) {
        return;
    }
    refreshing_ = true;
    const long count = static_cast<long>(starts_.size()) - 1;
    long first = 0;
    long last = -1;
    if (count > 0) {
        const Vec2 offset = getContentOffset();
        const Size& view = getViewSize();
        float low = 0;
        float high = 0;
        if (!vertical()) {
            low = -offset.x;
            high = low + view.width;
        } else if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
            const float height = getContainer()->getContentSize().height;
            // Distances are measured from the content's top: content 150 high, a view 100 high and
            // offset y -50 give low 150 - (50 + 100) = 0 and high 150 - 50 = 100.
            low = height - (-offset.y + view.height);
            high = height + offset.y;
        } else {
            low = -offset.y;
            high = low + view.height;
        }
        first = indexFromOffset(low);
        // The small step back leaves out a cell that merely begins at the far edge: with starts 0,
        // 40, 100, 150 and high 100, last is 1, not 2.
        last = indexFromOffset(std::max(low, high - 0.001f));
    }
    // Recycling before asking for cells lets the data source dequeue the ones that just left. An
    // empty table has last -1, which recycles everything.
    for (auto* cell : std::vector<TableViewCell*>(used_)) {
        if (cell->getIdx() < first || cell->getIdx() > last) {
            recycle(cell);
        }
    }
    for (long idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx)) {
            if (TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx)) {
                placeCell(cell, idx);
            }
        }
    }
    refreshing_ = false;
}

void TableView::reloadData() {
    for (auto* cell : std::vector<TableViewCell*>(used_)) {
        recycle(cell);
    }
    // Must be read before updateContentSize fills starts_. Later reloads do not reset the offset
    // to the top.
    const bool firstLayout = starts_.empty();
    updateContentSize();
    if (firstLayout && vertical()) {
        // A new vertical table shows the top of its content.
        ScrollView::moveContainer(Vec2(0, minContainerOffset().y));
    }
    refreshCells();
}

// The old cell is recycled first, so the data source can get it back from dequeueCell. Sizes are
// not asked for again; a changed size needs reloadData.
void TableView::updateCellAtIndex(long idx) {
    if (idx < 0 || static_cast<size_t>(idx) + 1 >= starts_.size()) {
        return;
    }
    if (TableViewCell* cell = cellAtIndex(idx)) {
        recycle(cell);
    }
    if (TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx)) {
        placeCell(cell, idx);
    }
}

void TableView::insertCellAtIndex(long idx) {
    (void)idx;
    reloadData();
}

void TableView::removeCellAtIndex(long idx) {
    (void)idx;
    reloadData();
}

void TableView::moveContainer(const Vec2& offset) {
    ScrollView::moveContainer(offset);
    refreshCells();
}

TableViewCell* TableView::cellAtTouch(Touch* touch) const {
    const Vec2 point = getContainer()->convertToNodeSpace(touch->getLocation());
    for (auto* cell : used_) {
        if (cell->getBoundingBox().containsPoint(point)) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::unhighlight() {
    if (touched_ && tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, touched_);
    }
    touched_ = nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    touched_ = cellAtTouch(touch);
    if (touched_ && tableDelegate_) {
        tableDelegate_->tableCellHighlight(this, touched_);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Clearing touched_ once the touch is a drag keeps it from ending as a tap.
    if (isTouchMoved()) {
        unhighlight();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    retain();  // the delegate may reload or remove the table
    TableViewCell* tapped = isTouchMoved() ? nullptr : touched_;
    if (tapped) {
        tapped->retain();
        unhighlight();
        if (tableDelegate_) {
            tableDelegate_->tableCellTouched(this, tapped);
        }
        tapped->release();
    } else {
        unhighlight();
    }
    ScrollView::onTouchEnded(touch, event);
    // Balances the retain above but defers the release, so the table is not deleted inside its own
    // method.
    autorelease();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    unhighlight();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine

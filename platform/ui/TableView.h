#pragma once

#include <set>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace engine {

class TableView;

// A cell of a table view, reused for other indices once it scrolls out of sight.
class TableViewCell : public Node {
public:
    static constexpr long kInvalidIndex = -1;

    static TableViewCell* create();
    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    // Called when the cell goes back to the pool of free cells.
    virtual void reset() { idx_ = kInvalidIndex; }

    std::string getDescription() const override { return "TableViewCell"; }
    std::string describe() const override { return "idx=" + std::to_string(idx_); }

protected:
    TableViewCell() = default;

private:
    long idx_ = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    // A cell for the index: a dequeued one set up again, or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

// A scroll view that shows the data source's cells in a row (horizontal) or a column (vertical), asking
// only for the cells in sight and reusing the ones that leave it. A tap on a cell (a touch that does
// not become a drag) is reported to the delegate.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for the count and sizes and lays out the cells in sight.
    void reloadData();
    // A cell from the pool of cells out of sight, or null.
    TableViewCell* dequeueCell();
    // The cell in sight for the index, or null.
    TableViewCell* cellAtIndex(long idx) const;
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);
    // Cells in sight, by index.
    std::vector<TableViewCell*> getCellsInSight() const;
    // Where a cell's bottom-left corner goes in the container.
    Vec2 offsetFromIndex(long idx) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override { return "TableView"; }

protected:
    TableView() = default;
    void moveContainer(const Vec2& offset) override;

private:
    void updateContentSize();
    void refreshCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, long idx);
    long indexFromOffset(float along) const;
    float cellStart(long idx) const;  // along the scrolling axis, in fill order
    bool vertical() const { return getDirection() != Direction::HORIZONTAL; }
    TableViewCell* cellAtTouch(Touch* touch) const;
    void unhighlight();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> starts_;  // cumulative cell starts; one more entry than cells
    std::vector<TableViewCell*> used_;  // in sight, retained
    std::vector<TableViewCell*> free_;  // out of sight, retained
    TableViewCell* touched_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace engine

/*
 * Declares the history tab, which is both the node on screen and the data source of its own table.
 */
#pragma once

#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/TableView.h"
#include "screens/tournament/ChampionWinHistoryItem.h"

namespace engine {
class EventCustom;
}

// The history tab: the player's results in the room's past rounds.
class ChampionWinHistory : public engine::Node, public engine::TableViewDataSource {
public:
    // One size for all rows, whatever their index.
    static const engine::Size cellSize;

    static ChampionWinHistory* create();
    bool init() override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;

    void initData();
    void onChampJumpCallback(engine::EventCustom* event);

    const std::vector<WinHistroyData>& getData() const { return data; }
    engine::TableView* getTable() const { return table; }

private:
    engine::TableView* table = nullptr;
    // The rows shown, in table order; cell index i reads element i. Reload the table after
    // changing it, or its count and cells no longer agree with this list.
    std::vector<WinHistroyData> data;
};

/*
 * Declares the prize table tab, a node that is also the data source of the table it holds, and the
 * band calculation, which is static and needs no node.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/TableView.h"

namespace engine {
class EventCustom;
}

// The prize table tab: one row per award band with its rank range and each rank's prize.
class ChampionPrizeInfo : public engine::Node, public engine::TableViewDataSource {
public:
    static const engine::Size cellSize;

    // One band of the table.
    struct Band {
        // Rounded up to a whole number; it goes to each rank, not to the band.
        long long amount;
        // Both ends are inclusive and are equal for a single rank.
        int from;
        int to;
    };
    static std::vector<Band> bands(double pool, const std::vector<std::int32_t>& awardRank,
                                   const std::vector<double>& awardPercent);

    static ChampionPrizeInfo* create();
    bool init() override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;

    void initData();
    void refreshData(engine::EventCustom* event);
    void onChampJump(engine::EventCustom* event);

    engine::TableView* getTable() const { return table; }

private:
    engine::TableView* table = nullptr;
    double prizePool = 0;
    // Last rank of each band, paired by index with awardPercent.
    std::vector<std::int32_t> awardRank;
    std::vector<double> awardPercent;
};

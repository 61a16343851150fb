#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/TableView.h"

namespace engine {
class Label;
}

// One past result of the player: rank, prize and the day the round closed.
struct WinHistroyData {
    std::int32_t rank = 0;
    std::int32_t prize = 0;
    std::string date;
};

// A row of the history table.
class ChampionWinHistoryItem : public engine::TableViewCell {
public:
    static ChampionWinHistoryItem* create();
    bool init() override;
    void reset(WinHistroyData* data);
    using engine::TableViewCell::reset;

    engine::Label* getRankLabel() const { return rankLabel; }
    engine::Label* getPrizeLabel() const { return prizeLabel; }
    engine::Label* getDateLabel() const { return dateLabel; }

private:
    engine::Label* rankLabel = nullptr;
    engine::Label* prizeLabel = nullptr;
    engine::Label* dateLabel = nullptr;
};

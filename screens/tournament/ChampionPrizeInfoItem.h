#pragma once

#include <string>

#include "platform/ui/TableView.h"

namespace engine {
class Label;
}

// One row of the prize table: a rank range and what each rank in it is paid.
class ChampionPrizeInfoItem : public engine::TableViewCell {
public:
    static ChampionPrizeInfoItem* create();
    bool init() override;
    void reset(long long amount, int from, int to);
    using engine::TableViewCell::reset;

    // "#from to #to", or "#from" for a single rank.
    static std::string rangeText(int from, int to);

    engine::Label* getRangeLabel() const { return rangeLabel; }
    engine::Label* getAmountLabel() const { return amountLabel; }

private:
    engine::Label* rangeLabel = nullptr;
    engine::Label* amountLabel = nullptr;
};

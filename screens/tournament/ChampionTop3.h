#pragma once

#include <array>

#include "platform/scene/Node.h"

class ChampionTop3Item;

// The leaders tab: the three best players of the round.
class ChampionTop3 : public engine::Node {
public:
    static ChampionTop3* create();
    bool init() override;
    void initData();
    void refreshData();

    ChampionTop3Item* getItem(int i) const { return items[static_cast<std::size_t>(i)]; }

private:
    std::array<ChampionTop3Item*, 3> items{};
};

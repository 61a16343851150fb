#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class SupermarketBonusOver : public BonusOver {
public:
    static SupermarketBonusOver* create(engine::Node* view, int zOrder) { return createDialog<SupermarketBonusOver>(view, zOrder); }
    SupermarketBonusOver() : BonusOver(bonusOverLook("SupermarketBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class BlackmarketBonusOver : public BonusOver {
public:
    static BlackmarketBonusOver* create(engine::Node* view, int zOrder) { return createDialog<BlackmarketBonusOver>(view, zOrder); }
    BlackmarketBonusOver() : BonusOver(bonusOverLook("BlackmarketBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class FruitBonusOver : public BonusOver {
public:
    static FruitBonusOver* create(engine::Node* view, int zOrder) { return createDialog<FruitBonusOver>(view, zOrder); }
    FruitBonusOver() : BonusOver(bonusOverLook("FruitBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class CarnieBonusOver : public BonusOver {
public:
    static CarnieBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CarnieBonusOver>(view, zOrder); }
    CarnieBonusOver() : BonusOver(bonusOverLook("CarnieBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class CruiseShipBonusOver : public BonusOver {
public:
    static CruiseShipBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CruiseShipBonusOver>(view, zOrder); }
    CruiseShipBonusOver() : BonusOver(bonusOverLook("CruiseShipBonusOver")) {}
};

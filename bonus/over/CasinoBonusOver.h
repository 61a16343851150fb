#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class CasinoBonusOver : public BonusOver {
public:
    static CasinoBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CasinoBonusOver>(view, zOrder); }
    CasinoBonusOver() : BonusOver(bonusOverLook("CasinoBonusOver")) {}
};

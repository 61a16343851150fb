#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class AquariumBonusOver : public BonusOver {
public:
    static AquariumBonusOver* create(engine::Node* view, int zOrder) { return createDialog<AquariumBonusOver>(view, zOrder); }
    AquariumBonusOver() : BonusOver(bonusOverLook("AquariumBonusOver")) {}
};

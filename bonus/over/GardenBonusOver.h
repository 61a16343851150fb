#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class GardenBonusOver : public BonusOver {
public:
    static GardenBonusOver* create(engine::Node* view, int zOrder) { return createDialog<GardenBonusOver>(view, zOrder); }
    GardenBonusOver() : BonusOver(bonusOverLook("GardenBonusOver")) {}
};

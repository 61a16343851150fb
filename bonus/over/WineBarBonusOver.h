#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class WineBarBonusOver : public BonusOver {
public:
    static WineBarBonusOver* create(engine::Node* view, int zOrder) { return createDialog<WineBarBonusOver>(view, zOrder); }
    WineBarBonusOver() : BonusOver(bonusOverLook("WineBarBonusOver")) {}
};

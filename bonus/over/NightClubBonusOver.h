#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class NightClubBonusOver : public BonusOver {
public:
    static NightClubBonusOver* create(engine::Node* view, int zOrder) { return createDialog<NightClubBonusOver>(view, zOrder); }
    NightClubBonusOver() : BonusOver(bonusOverLook("NightClubBonusOver")) {}
};

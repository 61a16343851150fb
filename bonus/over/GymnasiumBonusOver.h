#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class GymnasiumBonusOver : public BonusOver {
public:
    static GymnasiumBonusOver* create(engine::Node* view, int zOrder) { return createDialog<GymnasiumBonusOver>(view, zOrder); }
    GymnasiumBonusOver() : BonusOver(bonusOverLook("GymnasiumBonusOver")) {}
};

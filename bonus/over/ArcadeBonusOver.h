#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class ArcadeBonusOver : public BonusOver {
public:
    static ArcadeBonusOver* create(engine::Node* view, int zOrder) { return createDialog<ArcadeBonusOver>(view, zOrder); }
    ArcadeBonusOver() : BonusOver(bonusOverLook("ArcadeBonusOver")) {}
};

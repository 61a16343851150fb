#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class CinemaBonusOver : public BonusOver {
public:
    static CinemaBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CinemaBonusOver>(view, zOrder); }
    CinemaBonusOver() : BonusOver(bonusOverLook("CinemaBonusOver")) {}
};

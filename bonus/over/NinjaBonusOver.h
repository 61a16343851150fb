#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class NinjaBonusOver : public BonusOver {
public:
    static NinjaBonusOver* create(engine::Node* view, int zOrder) { return createDialog<NinjaBonusOver>(view, zOrder); }
    NinjaBonusOver() : BonusOver(bonusOverLook("NinjaBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class EgyptBonusOver : public BonusOver {
public:
    static EgyptBonusOver* create(engine::Node* view, int zOrder) { return createDialog<EgyptBonusOver>(view, zOrder); }
    EgyptBonusOver() : BonusOver(bonusOverLook("EgyptBonusOver")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class Champion00Over : public BonusOver {
public:
    static Champion00Over* create(engine::Node* view, int zOrder) { return createDialog<Champion00Over>(view, zOrder); }
    Champion00Over() : BonusOver(bonusOverLook("Champion00Over")) {}
};

#pragma once

#include "bonus/BonusOver.h"

// The result dialog of its game; everything but its look is the family's.
class CircusBonusOver : public BonusOver {
public:
    static CircusBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CircusBonusOver>(view, zOrder); }
    CircusBonusOver() : BonusOver(bonusOverLook("CircusBonusOver")) {}
};

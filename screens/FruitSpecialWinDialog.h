#pragma once

#include "screens/WinCelebration.h"

// The celebration of a special win at the fruit stand (venue 3).
class FruitSpecialWinDialog : public WinCelebration<CelebrationKind::FruitSpecial> {
public:
    static FruitSpecialWinDialog* create(engine::Node* parent, int zOrder) { return createDialog<FruitSpecialWinDialog>(parent, zOrder); }
};

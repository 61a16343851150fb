#pragma once

#include "screens/WinCelebration.h"

// The celebration of a win of at least 10 times the total bet.
class BigWinDialog : public WinCelebration<CelebrationKind::BigWin> {
public:
    static BigWinDialog* create(engine::Node* parent, int zOrder) { return createDialog<BigWinDialog>(parent, zOrder); }
};

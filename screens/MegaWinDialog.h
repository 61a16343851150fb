#pragma once

#include "screens/WinCelebration.h"

// The celebration of a win of at least 20 times the total bet.
class MegaWinDialog : public WinCelebration<CelebrationKind::MegaWin> {
public:
    static MegaWinDialog* create(engine::Node* parent, int zOrder) { return createDialog<MegaWinDialog>(parent, zOrder); }
};

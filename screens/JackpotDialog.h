#pragma once

#include "screens/WinCelebration.h"

// The celebration of a jackpot: coins rain from the top bar while it shows.
class JackpotDialog : public WinCelebration<CelebrationKind::Jackpot> {
public:
    static JackpotDialog* create(engine::Node* parent, int zOrder) { return createDialog<JackpotDialog>(parent, zOrder); }
};

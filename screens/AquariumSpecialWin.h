#pragma once

#include "screens/WinCelebration.h"

// The celebration of a special win in every venue but the fruit stand; it closes without a pause.
class AquariumSpecialWin : public WinCelebration<CelebrationKind::AquariumSpecial> {
public:
    static AquariumSpecialWin* create(engine::Node* parent, int zOrder) { return createDialog<AquariumSpecialWin>(parent, zOrder); }
};

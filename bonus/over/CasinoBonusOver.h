#pragma once

#include "bonus/BonusOver.h"

// The card game's result dialog: it counts from 1 to the stake times the multiplier; a tap stops the
// count and closes the dialog 1 s later, else it closes after 3 s, showing the final value.
class CasinoBonusOver : public BonusOver {
public:
    static constexpr float kCountTime = 1.5f;
    static constexpr float kAfterTap = 1.0f;

    static CasinoBonusOver* create(engine::Node* view, int zOrder) { return createDialog<CasinoBonusOver>(view, zOrder); }
    CasinoBonusOver() : BonusOver(bonusOverLook("CasinoBonusOver")) {}

    void showWith(int stake, int multiplier);
    // Shows the final value and closes the view; once.
    void over();
    int value() const { return value_; }

private:
    int value_ = 0;
    bool over_ = false;
};

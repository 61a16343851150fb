#pragma once

#include "bonus/BonusOver.h"

// The arcade game's result dialog: it holds the round's win, set before it opens, and opens in its
// own way: the dialog first, then the sound, the animation and the count-up on its label. A tap or
// the timer ends it through over().
class ArcadeBonusOver : public BonusOver {
public:
    static constexpr int kCountTag = 0xa3c1;
    static constexpr int kCloseTag = 0xa3c2;

    static ArcadeBonusOver* create(engine::Node* view, int zOrder) { return createDialog<ArcadeBonusOver>(view, zOrder); }
    ArcadeBonusOver() : BonusOver(bonusOverLook("ArcadeBonusOver")) {}

    void setValue(int value) { value_ = value; }
    int getValue() const { return value_; }
    // Opens the dialog with the value it holds; only the first call does anything.
    void show() override;
    // Stops the count-up, shows the value and closes the round; only the first call does anything.
    void over();
    // The family's form: the value, then show().
    void showMsg(int value) override;

    int timesOpened() const { return opened_; }

private:
    int value_ = 0;
    int opened_ = 0;
    bool over_ = false;
};

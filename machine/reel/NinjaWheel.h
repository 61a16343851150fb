#pragma once

#include "machine/reel/Wheel1.h"

// The reel of venue 9: a wild settling in view throws a dart, early in the bounce.
class NinjaWheel : public Wheel1 {
public:
    static NinjaWheel* create(int index, GameBaseControl* control, FinishedCallback onFinished);

    // The first wild in view from the bottom, else the last bonus, else the last scatter.
    ItemImpl* findSpecial() override;

protected:
    void bouncing_(float dt) override;
};

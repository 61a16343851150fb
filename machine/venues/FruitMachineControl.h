#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the fruit stand (venue 3), assembled from its composition row.
class FruitMachineControl : public AbstractControl {
public:
    static FruitMachineControl* create();
    ~FruitMachineControl() override;

    bool init() override;
};

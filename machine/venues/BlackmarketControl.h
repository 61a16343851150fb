#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the black market (venue 15), assembled from its composition row.
class BlackmarketControl : public AbstractControl {
public:
    static BlackmarketControl* create();
    ~BlackmarketControl() override;

    bool init() override;
};

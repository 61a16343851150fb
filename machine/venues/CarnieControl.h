#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the carnival (venue 12), assembled from its composition row.
class CarnieControl : public AbstractControl {
public:
    static CarnieControl* create();
    ~CarnieControl() override;

    bool init() override;
};

#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the ninja venue (venue 9), assembled from its composition row.
class NinjaControl : public AbstractControl {
public:
    static NinjaControl* create();
    ~NinjaControl() override;

    bool init() override;
};

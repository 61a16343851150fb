#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the gymnasium (venue 5), assembled from its composition row.
class GymnasiumControl : public AbstractControl {
public:
    static GymnasiumControl* create();
    ~GymnasiumControl() override;

    bool init() override;
};

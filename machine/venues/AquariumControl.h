#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the aquarium (venue 10), assembled from its composition row.
class AquariumControl : public AbstractControl {
public:
    static AquariumControl* create();
    ~AquariumControl() override;

    bool init() override;
};

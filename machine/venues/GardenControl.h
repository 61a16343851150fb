#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the garden (venue 14), assembled from its composition row.
class GardenControl : public AbstractControl {
public:
    static GardenControl* create();
    ~GardenControl() override;

    bool init() override;
};

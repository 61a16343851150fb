#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the cruise ship (venue 11), assembled from its composition row.
class CruiseShipControl : public AbstractControl {
public:
    static CruiseShipControl* create();
    ~CruiseShipControl() override;

    bool init() override;
};

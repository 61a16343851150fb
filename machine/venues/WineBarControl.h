#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the wine bar (venue 7), assembled from its composition row.
class WineBarControl : public AbstractControl {
public:
    static WineBarControl* create();
    ~WineBarControl() override;

    bool init() override;
};

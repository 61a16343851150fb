#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the circus (venue 0), assembled from its composition row.
class CircusTroupeControl : public AbstractControl {
public:
    static CircusTroupeControl* create();
    ~CircusTroupeControl() override;

    bool init() override;
};

#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the Egypt hall (venue 8), assembled from its composition row.
class EgyptControl : public AbstractControl {
public:
    static EgyptControl* create();
    ~EgyptControl() override;

    bool init() override;
};

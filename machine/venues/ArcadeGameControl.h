#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the arcade (venue 1), assembled from its composition row.
class ArcadeGameControl : public AbstractControl {
public:
    static ArcadeGameControl* create();
    ~ArcadeGameControl() override;

    bool init() override;
};

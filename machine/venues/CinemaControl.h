#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the cinema (venue 2), assembled from its composition row.
class CinemaControl : public AbstractControl {
public:
    static CinemaControl* create();
    ~CinemaControl() override;

    bool init() override;
};

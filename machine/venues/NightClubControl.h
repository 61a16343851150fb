#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the night club (venue 4), assembled from its composition row.
class NightClubControl : public AbstractControl {
public:
    static NightClubControl* create();
    ~NightClubControl() override;

    bool init() override;
};

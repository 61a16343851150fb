#pragma once

#include "machine/control/AbstractControl.h"

// The machine of the supermarket (venue 13), assembled from its composition row.
class SupermarketControl : public AbstractControl {
public:
    static SupermarketControl* create();
    ~SupermarketControl() override;

    bool init() override;
};

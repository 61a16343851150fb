#pragma once

#include "machine/control/AbstractCasinoControl.h"

// The machine of the card table (venue 6), assembled from its composition row.
class CasinoControl : public AbstractCasinoControl {
public:
    static CasinoControl* create();
    ~CasinoControl() override;

    bool init() override;
};

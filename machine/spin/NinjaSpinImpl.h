#pragma once

#include "machine/spin/GeneralSpinImpl.h"

// The spin object of venue 9: the same as the ordinary one, on the reels that throw darts.
class NinjaSpinImpl : public GeneralSpinImpl {
public:
    static NinjaSpinImpl* create(GameBaseControl* control);

    bool initWithControl(GameBaseControl* owner) override;
};

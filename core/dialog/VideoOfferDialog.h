#pragma once

#include "core/dialog/ScaleDialog.h"

// The offer of a rewarded video that the top bar opens when the player runs short of gold, without
// knowing the lobby that makes it.
class VideoOfferDialog : public ScaleDialog {
public:
    // The gift the server offers for the video: its kind (coins or chips) and amount.
    virtual void reset(int awardType, int awardValue) = 0;
};

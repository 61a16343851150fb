#pragma once

#include "machine/control/GameBaseSpin.h"

// The spin object of the card table: no reels; it sends the spin, and once the reply is in the
// screen lets the player turn the cards, which starts the presentation.
class CasinoSpinImpl : public GameBaseSpin {
public:
    // Null (logged) when the controller has no screen.
    static CasinoSpinImpl* create(GameBaseControl* control);

    bool initWithControl(GameBaseControl* owner) override;
    // The table is not dragged.
    void movedByTouch(float speed, float drag) override {}
    // The controller's start: the same as beginSpin().
    void beginSpin(int swipe, float speed, float drag) override;
    virtual void beginSpin();
    virtual void onSpinFinished() {}

    void onNetworkFinished(int status, void* data);

    bool replyArrived = false;
};

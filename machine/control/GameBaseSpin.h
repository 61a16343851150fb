#pragma once

#include "platform/base/Ref.h"

class GameBaseControl;
class GameBaseView;

// Runs the reels and the spin request of one machine. Not a node: the controller holds it.
class GameBaseSpin : public engine::Ref {
public:
    // Its per-frame update goes with it.
    ~GameBaseSpin() override;

    virtual bool initWithControl(GameBaseControl* control) { return true; }
    virtual void movedByTouch(float speed, float drag) {}
    virtual void beginSpin(int swipe, float speed, float drag) {}
    virtual void stopSpin() {}

    GameBaseControl* control = nullptr;  // the owner, not retained
    GameBaseView* view = nullptr;        // the owner's screen
    // Cleared when a spin begins, set when every reel has stopped.
    bool stopped = false;
};

#pragma once

#include "platform/scene/Node.h"

class GameBaseControl;

// Plays one spin's result; a child node of the controller.
class GameBaseShow : public engine::Node {
public:
    virtual bool initWithControl(GameBaseControl* owner) {
        control = owner;
        return true;
    }
    virtual void beginShow() {}
    virtual void stopShow() {}
    virtual void dispatchCenter() {}
    // Goes on once the mission dialog the presentation opened is done with; false, and nothing
    // happens, when no presentation waits for it.
    virtual bool resumeFromMission() { return false; }

    GameBaseControl* control = nullptr;  // not retained
};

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

    GameBaseControl* control = nullptr;  // not retained
};

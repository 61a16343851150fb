#pragma once

#include "platform/scene/Node.h"

// Something a symbol cell shows over its picture (the experience reward on the experience symbol);
// it plays along while the cell is highlighted.
class ItemAddtionDelegate : public engine::Node {
public:
    // The cell's highlight lasts this long.
    virtual void showAnimation(float seconds) {}
    virtual void stopAnimation() {}
};

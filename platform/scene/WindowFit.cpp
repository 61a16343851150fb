/*
 * Gives a node the window's current size and a middle anchor that its position ignores.
 */
#include "platform/scene/WindowFit.h"

#include "platform/director/Director.h"
#include "platform/scene/Node.h"

namespace engine {

void fitToWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node.setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace engine

/*
 * Creates a node fitted to the window, and fails when the base node's own init fails.
 */
#include "platform/scene/Layer.h"

#include "platform/base/Create.h"
#include "platform/scene/WindowFit.h"

namespace engine {

Layer* Layer::create() {
    return made(new Layer(), [](Layer* layer) { return layer->init(); });
}

bool Layer::init() {
    if (!Node::init()) return false;
    fitToWindow(*this);
    return true;
}

}  // namespace engine

/*
 * Builds a scene as a plain node fitted to the window once, when init runs.
 */
#include "platform/scene/Scene.h"

#include "platform/base/Create.h"
#include "platform/scene/WindowFit.h"

namespace engine {

Scene* Scene::create() {
    return made(new Scene(), [](Scene* scene) { return scene->init(); });
}

bool Scene::init() {
    if (!Node::init()) return false;
    fitToWindow(*this);
    return true;
}

}  // namespace engine

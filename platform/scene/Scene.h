#pragma once

#include "platform/scene/Node.h"

namespace engine {

// The root of what the screen shows: the size of the window, placed at its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace engine

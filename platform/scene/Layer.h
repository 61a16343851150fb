#pragma once

#include "platform/scene/Node.h"

namespace engine {

// A window-sized node placed at its bottom-left corner; screens and panels build on it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace engine

#pragma once

#include "platform/scene/Layer.h"

namespace engine {

// A solid rectangle of one colour; its alpha is the node's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    std::string getDescription() const override { return "LayerColor"; }
    std::string describe() const override;

protected:
    LayerColor() = default;
};

}  // namespace engine

/*
 * Builds a coloured layer by splitting one four-part colour between the node's colour and its
 * opacity. The shorter create() forms fill in transparent black and the window's size, and all of
 * them end in initWithColor().
 */
#include "platform/scene/LayerColor.h"

#include "platform/base/Create.h"
#include "platform/director/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return made(new LayerColor(), [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base init fits the layer to the window, so it must run before the requested size is set.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Color4B(255, 0, 0, 128) becomes colour (255, 0, 0) with opacity 128.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

std::string LayerColor::describe() const {
    const Color3B c = getColor();
    return "colour (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace engine

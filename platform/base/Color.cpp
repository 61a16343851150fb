/*
 * Defines the named colours and the conversion that drops alpha, which needs the full Color4B and
 * so cannot sit inside Color3B, where that type is just declared.
 */
#include "platform/base/Color.h"

namespace engine {

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);

}  // namespace engine

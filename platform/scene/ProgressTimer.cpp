/*
 * Keeps a sprite together with the percentage of it to show, and turns both into a short text.
 */
#include "platform/scene/ProgressTimer.h"

#include "platform/base/Create.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return made(new ProgressTimer(), [&](ProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

// The size is read once, here: if the sprite changes size later, it has to be set again. Null
// gives a default Size.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

std::string ProgressTimer::describe() const {
    char amount[32];
    // %g drops trailing zeros, so 50 gives "50%" and 12.5 gives "12.5%".
    std::snprintf(amount, sizeof amount, "%g%%", static_cast<double>(percentage_));
    std::string text = std::string(type_ == Type::BAR ? "bar " : "radial ") + amount;
    if (sprite_ && !sprite_->describe().empty()) text += " of " + sprite_->describe();
    return text;
}

}  // namespace engine

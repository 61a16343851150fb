/*
 * Creates touches and tracks their points, flipping y for view coordinates.
 */
#include "platform/events/Touch.h"

#include "platform/director/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->id_ = id;
    t->start_ = t->previous_ = t->location_ = location;
    t->autorelease();
    return t;
}

void Touch::moveTo(const Vec2& location) {
    // Saved before location_ is overwritten, or getDelta() would be zero.
    previous_ = location_;
    location_ = location;
}

// At a design height of 640, y 600 becomes 40.
Vec2 Touch::toView(const Vec2& p) { return Vec2(p.x, Director::getInstance()->getWinSize().height - p.y); }

Vec2 Touch::getLocationInView() const { return toView(location_); }
Vec2 Touch::getPreviousLocationInView() const { return toView(previous_); }
Vec2 Touch::getStartLocationInView() const { return toView(start_); }

}  // namespace engine

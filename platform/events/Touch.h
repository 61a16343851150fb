#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

// One finger on the screen: its id and its points in design units (y up), where it went down, where
// it was at the previous event and where it is now.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The same points in screen coordinates of the design size (y down from the top).
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    // Moves the touch: the current point becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    static Vec2 toView(const Vec2& p);

    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine

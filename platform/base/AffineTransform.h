#pragma once

#include "platform/base/Geometry.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // This map after `first`: p -> this(first(p)).
    AffineTransform after(const AffineTransform& first) const;
    AffineTransform inverted() const;

    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Positive degrees turn clockwise, as on screen.
    static AffineTransform rotation(float degrees);

    static const AffineTransform IDENTITY;
};

}  // namespace engine

/*
 * Builds, combines and inverts 2D affine maps, and finds the box around a transformed rectangle.
 * Each operation returns a new value and leaves its operands alone; the builders start from the
 * default identity and set just the fields they need.
 */
#include "platform/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const AffineTransform AffineTransform::IDENTITY{};

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are needed: a
    // 10 by 10 square turned 45 degrees has a box about 14.14 wide.
    const Vec2 corners[] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                            apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    AffineTransform r;
    r.a = a * f.a + c * f.b;
    r.b = b * f.a + d * f.b;
    r.c = a * f.c + c * f.d;
    r.d = b * f.c + d * f.d;
    // The first map's offset passes through this map too: scaling by 2 after a move of 3 gives an
    // offset of 6, while the opposite order gives 3.
    r.tx = a * f.tx + c * f.ty + tx;
    r.ty = b * f.tx + d * f.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the identity is returned, so the caller gets
    // no sign of failure.
    if (det == 0) return IDENTITY;
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Undoes the offset in the inverted scale: x' = 2x + 6 inverts to x = 0.5x' - 3.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotation(float degrees) {
    const double rad = degrees * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    AffineTransform t;
    t.a = cs;
    // As y grows upwards, the minus here makes the turn clockwise: 90 degrees takes (1, 0) to (0,
    // -1).
    t.b = -sn;
    t.c = sn;
    t.d = cs;
    return t;
}

}  // namespace engine

/*
 * Small value types for 2D positions, extents and rectangles, copied freely and owning nothing. A
 * Rect is built from a Vec2 and a Size, and its edges are computed from them on each call rather
 * than stored, so changing either field is enough to move or resize it. Equality is exact on
 * floats throughout; fuzzyEquals is the one comparison here with a tolerance.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or a vector in design units; y grows upwards.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    void set(float px, float py) { x = px; y = py; }
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    // Gives the vector from o to this point.
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked; with IEEE floats it yields infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact, so results of different calculations may differ by a rounding error; use fuzzyEquals
    // for those.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths, provided the limit is squared
    // too: 25 for a length of 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    Vec2 getNormalized() const {
        const float l = length();
        // A zero vector has no direction and comes back as zero instead of dividing by zero, so
        // the result is not certain to have length 1.
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // The angle from the x axis in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    bool isZero() const { return x == 0 && y == 0; }
    bool fuzzyEquals(const Vec2& o, float variance) const {
        // The tolerance applies to each axis separately, a square rather than a circle: with
        // variance 1, an offset of (0.9, 0.9) passes though its length is about 1.27.
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the factor stand on the left, which a member operator cannot do.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, like the conversion back to Vec2, so that a point is not taken for a size by
    // accident.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    void setSize(float w, float h) { width = w; height = h; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    // Not clamped, so taking a larger size from a smaller one gives negative dimensions.
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    explicit constexpr operator Vec2() const { return {width, height}; }
    bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};

struct Rect {
    // The corner with the smallest x and y, the bottom left with y upwards, as long as the size is
    // not negative.
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    void setRect(float x, float y, float w, float h) { *this = Rect(x, y, w, h); }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    // Sizes are not normalised: a negative width puts this below getMinX, and containsPoint then
    // matches nothing.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included, as a tap on the border of a button counts.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other when one lies wholly beyond the other on some axis. The
        // strict comparisons make touching edges count as an intersection: (0, 0, 10, 10) and (10,
        // 0, 5, 5) intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    // Compares origin and size, not computed edges, so two rectangles covering the same area
    // through a negative width are unequal.
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    bool operator!=(const Rect& r) const { return !equals(r); }

    static const Rect ZERO;
};

}  // namespace engine

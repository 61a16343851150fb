#pragma once

#include <vector>

#include "platform/actions/ActionInterval.h"
#include "platform/base/Ref.h"

namespace engine {

// The control points of a spline path.
class PointArray : public Ref {
public:
    static PointArray* create(std::size_t capacity = 0);
    void addControlPoint(const Vec2& point) { points_.push_back(point); }
    const Vec2& getControlPointAtIndex(long index) const;
    std::size_t count() const { return points_.size(); }
    const std::vector<Vec2>& getControlPoints() const { return points_; }
    PointArray* clone() const;
    PointArray* reverse() const;

private:
    PointArray() = default;
    std::vector<Vec2> points_;
};

// A point on the cardinal spline between p1 and p2 at t in [0, 1]; tension 0 gives a Catmull-Rom curve.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

// Moves through the control points (in the parent's coordinates) along a cardinal spline; the path
// passes through every point, spending equal time between neighbours.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    ~CardinalSplineTo() override;
    bool initWithDuration(float duration, PointArray* points, float tension);

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    PointArray* getPoints() const { return points_; }

protected:
    CardinalSplineTo() = default;
    virtual void updatePosition(const Vec2& position);

    PointArray* points_ = nullptr;  // retained
    float tension_ = 0;
    float deltaT_ = 0;
    Vec2 previous_;
    Vec2 accumulated_;
};

// The same with control points relative to the start position.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);
    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    CardinalSplineBy() = default;
    void updatePosition(const Vec2& position) override;

private:
    Vec2 start_;
};

}  // namespace engine

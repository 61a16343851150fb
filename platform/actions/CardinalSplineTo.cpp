/*
 * Moves a node along a smooth curve through a list of points. Each update turns the progress into
 * a segment and a position within it, blends the four points around that segment, and hands the
 * result to updatePosition, which adds the moves made by others and places the node. The relative
 * variant overrides that last step to add the start position, so its points need no change.
 */
#include "platform/actions/CardinalSplineTo.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace engine {

PointArray* PointArray::create(std::size_t capacity) {
    auto* p = new PointArray();
    p->points_.reserve(capacity);
    p->autorelease();
    return p;
}

const Vec2& PointArray::getControlPointAtIndex(long index) const {
    const long last = static_cast<long>(points_.size()) - 1;
    // Indices outside the list give the nearest end point, so update can ask for neighbours before
    // the first point and after the last. The list must hold at least one point.
    return points_[static_cast<std::size_t>(std::clamp(index, 0L, std::max(last, 0L)))];
}

PointArray* PointArray::clone() const {
    PointArray* p = create(points_.size());
    p->points_ = points_;
    return p;
}

PointArray* PointArray::reverse() const {
    PointArray* p = clone();
    std::reverse(p->points_.begin(), p->points_.end());
    return p;
}

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tension 1 makes this 0, so the outer points lose their pull and the path between p1 and p2
    // is straight.
    const float s = (1 - tension) / 2;
    const float b1 = s * ((-t3 + (2 * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    // The four weights add up to 1. At t = 0 only b2 is 1 and at t = 1 only b3 is, so the curve
    // meets p1 and p2 exactly.
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return made(new CardinalSplineTo(), [&](CardinalSplineTo* a) {
        return a->initWithDuration(duration, points, tension);
    });
}

CardinalSplineTo::~CardinalSplineTo() {
    if (points_) points_->release();
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    // Refuses a null or empty list before anything is changed; the lookups in update rely on there
    // being a point.
    if (!points || points->count() == 0) return false;
    ActionInterval::initWithDuration(duration);
    // The new list is retained before the old one is released, so passing the list already held
    // does not destroy it.
    points->retain();
    if (points_) points_->release();
    points_ = points;
    tension_ = tension;
    return true;
}

// The copy gets its own point list, so points added to one action do not appear in the other.
CardinalSplineTo* CardinalSplineTo::clone() const { return create(getDuration(), points_->clone(), tension_); }

CardinalSplineTo* CardinalSplineTo::reverse() const { return create(getDuration(), points_->reverse(), tension_); }

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Five points make 4 segments of 0.25 each. A single point counts as one segment, which avoids
    // a division by zero.
    const std::size_t segments = points_->count() > 1 ? points_->count() - 1 : 1;
    deltaT_ = 1.0f / static_cast<float>(segments);
    previous_ = target->getPosition();
    accumulated_ = Vec2();
}

void CardinalSplineTo::update(float t) {
    if (!target_) return;
    long p = 0;
    float local = 1.0f;
    if (t >= 1.0f) {
        // With local at 1 the result is the point after p, which clamps to the last one, so the
        // path ends exactly there.
        p = static_cast<long>(points_->count()) - 1;
    } else {
        // With five points, t = 0.6 gives segment 2 and a local position of (0.6 - 0.5) / 0.25 =
        // 0.4.
        p = static_cast<long>(t / deltaT_);
        local = (t - deltaT_ * static_cast<float>(p)) / deltaT_;
    }
    const Vec2 position = cardinalSplineAt(points_->getControlPointAtIndex(p - 1), points_->getControlPointAtIndex(p),
                                           points_->getControlPointAtIndex(p + 1),
                                           points_->getControlPointAtIndex(p + 2), tension_, local);
    // Moves made by others since the last frame are kept.
    accumulated_ += target_->getPosition() - previous_;
    updatePosition(position);
}

void CardinalSplineTo::updatePosition(const Vec2& position) {
    // Stores the position with the offset included, so the next update's difference holds only
    // what others moved.
    previous_ = position + accumulated_;
    target_->setPosition(previous_);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return made(new CardinalSplineBy(), [&](CardinalSplineBy* a) {
        return a->initWithDuration(duration, points, tension);
    });
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(getDuration(), points_->clone(), tension_); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // The same path walked back, still relative to where the walk starts.
    PointArray* back = PointArray::create(points_->count());
    const Vec2 end = points_->getControlPointAtIndex(static_cast<long>(points_->count()) - 1);
    for (auto it = points_->getControlPoints().rbegin(); it != points_->getControlPoints().rend(); ++it) {
        // Points 0, 10 and 30 become 0, -20 and -30.
        back->addControlPoint(*it - end);
    }
    return create(getDuration(), back, tension_);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    start_ = target->getPosition();
}

// Called from the base class's update. Adding the start after the blend equals shifting every
// control point by it, because the weights add up to 1.
void CardinalSplineBy::updatePosition(const Vec2& position) { CardinalSplineTo::updatePosition(position + start_); }

}  // namespace engine

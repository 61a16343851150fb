/*
 * Three interval actions that compute a value from the progress t and write it into their target
 * on every update: two set a ProgressTimer's percentage, the third a node's orbit angles. Each
 * create stores its end points in the new object and hands it to the autorelease pool, so a caller
 * that wants to keep the action must retain it. What update writes depends on t and the stored
 * fields alone, which is why clone and reverse need no more than another call to create.
 */
#include "platform/actions/ProgressActions.h"

#include "platform/base/Create.h"
#include "platform/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    return autoreleased(a);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

// The start value is not known until the action starts on a target, so there is nothing to reverse
// to and callers must expect null.
ProgressTo* ProgressTo::reverse() const { return nullptr; }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at each start, so the same action continues from wherever the timer then stands: from
    // 20 to 80, t = 0.5 gives 50.
    from_ = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return autoreleased(a);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    a->initWithDuration(duration);
    a->radius_ = radius;
    a->deltaRadius_ = deltaRadius;
    a->angleZ_ = angleZ;
    a->deltaAngleZ_ = deltaAngleZ;
    a->angleX_ = angleX;
    a->deltaAngleX_ = deltaAngleX;
    return autoreleased(a);
}

OrbitCamera* OrbitCamera::clone() const {
    return create(getDuration(), radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

OrbitCamera* OrbitCamera::reverse() const {
    // Starts at the far end and negates each delta: angle 30 with delta 60 becomes 90 with delta
    // -60, which ends at 30 again.
    return create(getDuration(), radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_, -deltaAngleZ_,
                  angleX_ + deltaAngleX_, -deltaAngleX_);
}

void OrbitCamera::update(float t) {
    if (target_) target_->setOrbitAngles(angleZ_ + deltaAngleZ_ * t, angleX_ + deltaAngleX_ * t);
}

}  // namespace engine

/*
 * Changes the pace of an inner action by mapping its progress through a function or up to two
 * curves. Each create() initialises the action first and installs the easing after that. The
 * setters keep function and curves exclusive: setting one kind clears the other. Curves are
 * reference-counted, and the action holds one reference to each.
 */
#include "core/actions/BezierAction.h"

#include "core/actions/BezierCurve.h"

namespace {

BezierAction* wrap(BezierAction* action, engine::ActionInterval* inner) {
    if (!action->initWithAction(inner)) {
        // Deleted directly because the action hasn't been handed to the autorelease pool yet.
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

BezierAction* BezierAction::create(engine::ActionInterval* inner, const std::function<float(float)>& f) {
    BezierAction* action = wrap(new BezierAction(), inner);
    if (action != nullptr) action->setBezierFunction(f);
    return action;
}

BezierAction* BezierAction::create(engine::ActionInterval* inner, BezierCurve* c1, BezierCurve* c2) {
    BezierAction* action = wrap(new BezierAction(), inner);
    if (action != nullptr) action->setBezierCurve(c1, c2);
    return action;
}

BezierAction* BezierAction::create(engine::ActionInterval* inner, const float* values, unsigned count) {
    return create(inner, BezierCurve::create(values, count), nullptr);
}

BezierAction::~BezierAction() { dropCurves(); }

BezierAction* BezierAction::clone() const {
    auto* inner = getInnerAction()->clone();
    if (inner == nullptr) return nullptr;
    if (curve1 == nullptr && curve2 == nullptr) return create(inner, function);
    return create(inner, curve1 ? curve1->clone() : nullptr, curve2 ? curve2->clone() : nullptr);
}

// Curves are mirrored, but a plain function is reused unchanged on the reversed inner action. With
// two curves, mirroring each one mirrors the whole easing as long as the second curve's end values
// add up to 1, as 0 and 1 do.
BezierAction* BezierAction::reverse() const {
    auto* inner = getInnerAction()->reverse();
    if (inner == nullptr) return nullptr;
    if (curve1 == nullptr && curve2 == nullptr) return create(inner, function);
    return create(inner, curve1 ? curve1->reverse() : nullptr, curve2 ? curve2->reverse() : nullptr);
}

float BezierAction::ease(float t) const {
    if (curve1 != nullptr && curve2 != nullptr) return curve1->get(curve2->get(t));
    if (curve1 != nullptr) return curve1->get(t);
    if (curve2 != nullptr) return curve2->get(t);
    if (function) return function(t);
    // With neither curve nor function the easing is linear.
    return t;
}

void BezierAction::update(float time) { getInnerAction()->update(ease(time)); }

void BezierAction::setBezierFunction(const std::function<float(float)>& f) {
    dropCurves();
    function = f;
}

void BezierAction::setBezierCurve(BezierCurve* c1, BezierCurve* c2) {
    // Retain before dropping: if a curve passed in is the one already held, releasing it first
    // could destroy it.
    if (c1 != nullptr) c1->retain();
    if (c2 != nullptr) c2->retain();
    dropCurves();
    curve1 = c1;
    curve2 = c2;
    function = nullptr;
}

void BezierAction::dropCurves() {
    if (curve1 != nullptr) curve1->release();
    if (curve2 != nullptr) curve2->release();
    curve1 = nullptr;
    curve2 = nullptr;
}

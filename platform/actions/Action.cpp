/*
 * Holds the do-nothing defaults that actions override, and a wrapper that scales each frame's
 * delta before its inner action sees it.
 */
#include "platform/actions/Action.h"

#include "platform/actions/ActionInterval.h"

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    auto* s = new Speed();
    s->inner_ = action;
    // Balanced by the release in the destructor, so the inner action lives as long as the wrapper.
    action->retain();
    s->speed_ = speed;
    s->autorelease();
    return s;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back, speed_) : nullptr;
}

bool Speed::isDone() const { return inner_->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// At speed 2 a 0.5 s frame advances the inner action by 1 s. The factor is read at each step, so
// setSpeed works mid-run.
void Speed::step(float dt) { inner_->step(dt * speed_); }

}  // namespace engine

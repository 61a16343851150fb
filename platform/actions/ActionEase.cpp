/*
 * Runs an inner action from the wrapper's own clock, passing on start and stop and handing over
 * progress through update.
 */
#include "platform/actions/ActionEase.h"

namespace engine {

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // Retaining before releasing keeps the action alive when it is already the inner one.
    action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(t); }

}  // namespace engine

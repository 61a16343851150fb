/*
 * Builds a sequence of a delay and a call, keeping both arguments so that copies can be rebuilt
 * from them.
 */
#include "core/actions/DelayCallFunc.h"

#include "platform/actions/ActionInstant.h"

DelayCallFunc* DelayCallFunc::create(float seconds, const std::function<void()>& fn) {
    auto* action = new DelayCallFunc();
    action->delay = seconds;
    action->function = fn;
    action->initWithTwoActions(engine::DelayTime::create(seconds), engine::CallFunc::create(fn));
    action->autorelease();
    return action;
}

DelayCallFunc* DelayCallFunc::clone() const { return create(delay, function); }

// Still waits first; swapping the steps would call the function at once.
DelayCallFunc* DelayCallFunc::reverse() const { return create(delay, function); }

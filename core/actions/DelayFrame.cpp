/*
 * Waits by counting calls to step and ignoring their time argument; the step that makes isDone
 * true is also the one that runs the function.
 */
#include "core/actions/DelayFrame.h"

DelayFrame* DelayFrame::create(int frames, const std::function<void()>& fn) {
    auto* action = new DelayFrame();
    action->frames = frames;
    action->function = fn;
    action->autorelease();
    return action;
}

DelayFrame* DelayFrame::clone() const { return create(frames, function); }

DelayFrame* DelayFrame::reverse() const { return create(frames, function); }

bool DelayFrame::isDone() const { return count > frames; }

void DelayFrame::stop() {
    // Zeroing the count here lets a later run wait the full number of frames again.
    count = 0;
    engine::Action::stop();
}

void DelayFrame::step(float) {
    ++count;
    if (isDone() && function) function();
}

void DelayFrame::update(float) {}

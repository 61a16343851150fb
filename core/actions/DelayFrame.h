#pragma once

#include <functional>

#include "platform/actions/Action.h"

// Calls a function once, on the (frames + 1)-th frame step after the action starts.
class DelayFrame : public engine::Action {
public:
    static DelayFrame* create(int frames, const std::function<void()>& fn);

    DelayFrame* clone() const override;
    DelayFrame* reverse() const override;
    bool isDone() const override;
    void stop() override;
    void step(float dt) override;
    void update(float time) override;

private:
    int frames = 0;
    int count = 0;
    std::function<void()> function;
};

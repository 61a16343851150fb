#pragma once

#include <functional>

#include "platform/actions/ActionInterval.h"

// Waits the given seconds, then calls a function.
class DelayCallFunc : public engine::Sequence {
public:
    static DelayCallFunc* create(float seconds, const std::function<void()>& fn);

    DelayCallFunc* clone() const override;
    DelayCallFunc* reverse() const override;

private:
    float delay = 0;
    std::function<void()> function;
};

/*
 * Rolls a number through an interval action and then runs an end callback. DynamicNumber is a
 * sequence of two actions: the inner interval, which interpolates and reports the values, and a
 * CallFunc that follows it. Both classes keep their arguments, so that clone and reverse can build
 * a new action through create.
 */
#pragma once

#include <functional>

#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"

// Rolls a number from one value to another over a duration, reporting each new value once.
template <typename T>
class DynamicNumberInner : public engine::ActionInterval {
public:
    using ChangeFunction = std::function<void(T)>;

    static DynamicNumberInner* create(float duration, T from, T to, const ChangeFunction& onChange) {
        auto* action = new DynamicNumberInner();
        action->init(duration, from, to, onChange);
        action->autorelease();
        return action;
    }

    bool init(float duration, T fromValue, T toValue, const ChangeFunction& onChange) {
        if (!initWithDuration(duration)) return false;
        from = fromValue;
        delta = toValue - fromValue;
        last = fromValue;
        change = onChange;
        return true;
    }

    DynamicNumberInner* clone() const override { return create(getDuration(), from, from + delta, change); }
    DynamicNumberInner* reverse() const override { return create(getDuration(), from + delta, from, change); }

    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        // A repeated run begins at from again, so the comparison in update must not see the final
        // value of the run before.
        last = from;
    }

    void update(float t) override {
        // Computed in floating point; an int value is truncated toward zero.
        const T value = static_cast<T>(static_cast<double>(from) + static_cast<double>(t) * static_cast<double>(delta));
        // Rolling an int from 0 to 3, t = 0.5 gives 1.5, cut to 1, and later frames that still
        // give 1 are not reported. As last begins at from, the start value is not reported until
        // the number has left it.
        if (value == last) return;
        last = value;
        if (change) change(value);
    }

private:
    T from{};
    T delta{};
    T last{};
    ChangeFunction change;
};

template <typename T>
class DynamicNumber : public engine::Sequence {
public:
    using ChangeFunction = typename DynamicNumberInner<T>::ChangeFunction;

    static DynamicNumber* create(float duration, T from, T to, const ChangeFunction& onChange,
                                 const std::function<void()>& onEnd = {}) {
        auto* action = new DynamicNumber();
        action->init(duration, from, to, onChange, onEnd);
        action->autorelease();
        return action;
    }

    bool init(float duration, T fromValue, T toValue, const ChangeFunction& onChange,
              const std::function<void()>& onEnd) {
        from = fromValue;
        to = toValue;
        change = onChange;
        // CallFunc gets a callable function either way: an empty onEnd becomes one that does
        // nothing.
        end = onEnd ? onEnd : [] {};
        return initWithTwoActions(DynamicNumberInner<T>::create(duration, from, to, change),
                                  engine::CallFunc::create(end));
    }

    DynamicNumber* clone() const override { return create(getDuration(), from, to, change, end); }
    // Rebuilds the sequence with the ends swapped instead of reversing its two parts, so the end
    // callback still comes last.
    DynamicNumber* reverse() const override { return create(getDuration(), to, from, change, end); }

private:
    T from{};
    T to{};
    ChangeFunction change;
    std::function<void()> end;
};

/*
 * Builds easings as thin wrappers that bend the progress of an inner interval action. The wrapper
 * takes the inner action's duration and counts the time itself; its update then passes the curve's
 * value on to the inner update. Each concrete easing is only a type that picks a curve and a
 * partner for reversal at compile time, so the templates supply create, clone and reverse for all
 * of them. An in-out easing names itself as its partner.
 */
#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/actions/TweenFunction.h"

namespace engine {

// Wraps an inner interval action and hands it an eased progress: the inner action's update sees
// ease(t) for the elapsed fraction t. Game code derives its own easings from it.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    // Fails on null without touching the present inner action. The duration is copied here once,
    // so changing the inner action's duration later does not alter the wrapper's.
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return inner_; }

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionInterval* inner_ = nullptr;
};

// An easing by a fixed curve; `Reverse` is the easing that plays the curve backwards.
template <typename Derived, float (*Curve)(float), typename Reverse>
class EaseCurveAction : public ActionEase {
public:
    // A null action gives null. The half-built wrapper is deleted directly because it has not yet
    // been handed to the autorelease pool.
    static Derived* create(ActionInterval* action) {
        auto* ease = new Derived();
        if (!ease->initWithAction(action)) {
            delete ease;
            return nullptr;
        }
        ease->autorelease();
        return ease;
    }
    ActionEase* clone() const override { return Derived::create(inner_->clone()); }
    // Reverses both parts: the inner action is reversed and then wrapped in the partner easing. If
    // the inner action has no reverse, the result is null. The return type stays ActionEase
    // because Reverse may be only forward declared at this point, and a covariant return type
    // would need the complete class.
    ActionEase* reverse() const override {
        ActionInterval* back = inner_->reverse();
        return back ? static_cast<ActionEase*>(Reverse::create(back)) : nullptr;
    }
    void update(float t) override { inner_->update(Curve(t)); }
};

// An easing with a parameter (a rate or a period).
template <typename Derived, float (*Curve)(float, float), typename Reverse>
class EaseParamAction : public ActionEase {
public:
    static Derived* create(ActionInterval* action, float param) {
        auto* ease = new Derived();
        if (!ease->initWithAction(action)) {
            delete ease;
            return nullptr;
        }
        ease->param_ = param;
        ease->autorelease();
        return ease;
    }
    // The parameter is passed along with the cloned inner action; a clone without it would fall
    // back to no known rate or period.
    ActionEase* clone() const override { return Derived::create(inner_->clone(), param_); }
    ActionEase* reverse() const override {
        ActionInterval* back = inner_->reverse();
        // The partner curve receives the same parameter unchanged, so an easing made with 2
        // reverses into its partner with 2.
        return back ? static_cast<ActionEase*>(Reverse::create(back, param_)) : nullptr;
    }
    void update(float t) override { inner_->update(Curve(t, param_)); }

protected:
    float param_ = 1;
};

// Elastic easings default to a period of 0.3.
template <typename Derived, float (*Curve)(float, float), typename Reverse>
class EaseElasticAction : public EaseParamAction<Derived, Curve, Reverse> {
public:
    using EaseParamAction<Derived, Curve, Reverse>::create;
    // The using declaration above is needed because this one-argument overload would otherwise
    // hide the inherited two-argument create, which it calls.
    static Derived* create(ActionInterval* action) { return create(action, 0.3f); }
    float getPeriod() const { return this->param_; }
    void setPeriod(float period) { this->param_ = period; }
};

// The partner is declared ahead because either class of a pair may be defined first. The name
// alone is enough as a template argument; its create is needed only once reverse is instantiated.
#define ENGINE_EASE_CURVE(Name, Curve, Reverse) \
    class Reverse;                              \
    class Name : public EaseCurveAction<Name, Curve, Reverse> {};

ENGINE_EASE_CURVE(EaseSineIn, tweenfunc::sineEaseIn, EaseSineOut)
ENGINE_EASE_CURVE(EaseSineOut, tweenfunc::sineEaseOut, EaseSineIn)
ENGINE_EASE_CURVE(EaseSineInOut, tweenfunc::sineEaseInOut, EaseSineInOut)
ENGINE_EASE_CURVE(EaseQuadraticActionIn, tweenfunc::quadEaseIn, EaseQuadraticActionOut)
ENGINE_EASE_CURVE(EaseQuadraticActionOut, tweenfunc::quadEaseOut, EaseQuadraticActionIn)
ENGINE_EASE_CURVE(EaseQuadraticActionInOut, tweenfunc::quadEaseInOut, EaseQuadraticActionInOut)
ENGINE_EASE_CURVE(EaseCubicActionIn, tweenfunc::cubicEaseIn, EaseCubicActionOut)
ENGINE_EASE_CURVE(EaseCubicActionOut, tweenfunc::cubicEaseOut, EaseCubicActionIn)
ENGINE_EASE_CURVE(EaseCubicActionInOut, tweenfunc::cubicEaseInOut, EaseCubicActionInOut)
ENGINE_EASE_CURVE(EaseExponentialIn, tweenfunc::expoEaseIn, EaseExponentialOut)
ENGINE_EASE_CURVE(EaseExponentialOut, tweenfunc::expoEaseOut, EaseExponentialIn)
ENGINE_EASE_CURVE(EaseExponentialInOut, tweenfunc::expoEaseInOut, EaseExponentialInOut)
ENGINE_EASE_CURVE(EaseBackIn, tweenfunc::backEaseIn, EaseBackOut)
ENGINE_EASE_CURVE(EaseBackOut, tweenfunc::backEaseOut, EaseBackIn)
ENGINE_EASE_CURVE(EaseBackInOut, tweenfunc::backEaseInOut, EaseBackInOut)
ENGINE_EASE_CURVE(EaseBounceIn, tweenfunc::bounceEaseIn, EaseBounceOut)
ENGINE_EASE_CURVE(EaseBounceOut, tweenfunc::bounceEaseOut, EaseBounceIn)
ENGINE_EASE_CURVE(EaseBounceInOut, tweenfunc::bounceEaseInOut, EaseBounceInOut)

#undef ENGINE_EASE_CURVE

class EaseOut;
class EaseIn : public EaseParamAction<EaseIn, tweenfunc::easeIn, EaseOut> {};
class EaseOut : public EaseParamAction<EaseOut, tweenfunc::easeOut, EaseIn> {};
class EaseInOut : public EaseParamAction<EaseInOut, tweenfunc::easeInOut, EaseInOut> {};

// Declared ahead so that the in and out easings can name each other as partners.
class EaseElasticOut;
class EaseElasticIn : public EaseElasticAction<EaseElasticIn, tweenfunc::elasticEaseIn, EaseElasticOut> {};
class EaseElasticOut : public EaseElasticAction<EaseElasticOut, tweenfunc::elasticEaseOut, EaseElasticIn> {};
class EaseElasticInOut
    : public EaseElasticAction<EaseElasticInOut, tweenfunc::elasticEaseInOut, EaseElasticInOut> {};

}  // namespace engine

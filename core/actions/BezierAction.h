#pragma once

#include <functional>

#include "platform/actions/ActionEase.h"

class BezierCurve;

// Eases an inner interval action along a function or one or two Bezier curves: with two, the first
// curve is applied to the second curve's value.
class BezierAction : public engine::ActionEase {
public:
    static BezierAction* create(engine::ActionInterval* inner, const std::function<float(float)>& f);
    static BezierAction* create(engine::ActionInterval* inner, BezierCurve* c1, BezierCurve* c2);
    static BezierAction* create(engine::ActionInterval* inner, const float* values, unsigned count);

    ~BezierAction() override;

    BezierAction* clone() const override;
    BezierAction* reverse() const override;
    void update(float time) override;

    void setBezierFunction(const std::function<float(float)>& f);
    void setBezierCurve(BezierCurve* c1, BezierCurve* c2);

    float ease(float t) const;

private:
    void dropCurves();

    std::function<float(float)> function;
    BezierCurve* curve1 = nullptr;
    BezierCurve* curve2 = nullptr;
};

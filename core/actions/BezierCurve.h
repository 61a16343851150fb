#pragma once

#include <functional>
#include <vector>

#include "platform/base/Ref.h"

// A Bezier polynomial in Bernstein form over control values P0..Pn, used as an easing curve.
class BezierCurve : public engine::Ref {
public:
    static BezierCurve* create();
    static BezierCurve* create(const float* values, unsigned count);
    static BezierCurve* create(const std::vector<float>& values);

    virtual BezierCurve* clone() const;
    // The curve whose value at t is P0 + Pn - (this curve at 1 - t).
    virtual BezierCurve* reverse() const;

    void setOrder(int n);
    void setParamer(const std::vector<float>& values);
    float get(float t) const;
    std::function<float(float)> getBezierFunction();

    int getOrder() const { return order; }
    const std::vector<float>& getParams() const { return params; }

private:
    int order = -1;
    std::vector<int> coefficients;
    std::vector<float> params;
};

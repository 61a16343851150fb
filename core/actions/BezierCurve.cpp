/*
 * Evaluates a polynomial from control values, with the binomial coefficients worked out once per
 * order. setParamer stores the values and derives the order from their count, and get() then sums
 * the weighted values. An empty curve has order -1 and evaluates to 0.
 */
#include "core/actions/BezierCurve.h"

#include <cmath>
#include <memory>

namespace {

// 32-bit factorials: exact binomials up to order 12.
int factorial(int n) {
    int value = 1;
    for (int i = 2; i <= n; ++i) value *= i;
    return value;
}

}  // namespace

BezierCurve* BezierCurve::create() {
    auto* curve = new BezierCurve();
    curve->autorelease();
    return curve;
}

BezierCurve* BezierCurve::create(const float* values, unsigned count) {
    return create(std::vector<float>(values, values + count));
}

BezierCurve* BezierCurve::create(const std::vector<float>& values) {
    BezierCurve* curve = create();
    curve->setParamer(values);
    return curve;
}

BezierCurve* BezierCurve::clone() const { return create(params); }

BezierCurve* BezierCurve::reverse() const {
    std::vector<float> reversed(params.size());
    if (!params.empty()) {
        // Values 0, 0.2, 1 have ends adding up to 1 and become 0, 0.8, 1.
        const float ends = params.front() + params.back();
        for (std::size_t i = 0; i < params.size(); ++i) reversed[i] = ends - params[params.size() - 1 - i];
    }
    return create(reversed);
}

// get() reads one control value per coefficient, so the order must stay below the number of
// values. Order 3 gives 1, 3, 3, 1.
void BezierCurve::setOrder(int n) {
    if (n == order) return;
    order = n;
    coefficients.clear();
    for (int j = 0; j <= n; ++j) coefficients.push_back(factorial(n) / (factorial(j) * factorial(n - j)));
}

void BezierCurve::setParamer(const std::vector<float>& values) {
    params = values;
    setOrder(static_cast<int>(values.size()) - 1);
}

float BezierCurve::get(float t) const {
    float sum = 0;
    for (int j = 0; j <= order; ++j) {
        // pow(0, 0) is 1, so t = 0 yields the first value and t = 1 the last.
        const double weight = std::pow(1.0 - t, order - j) * std::pow(static_cast<double>(t), j);
        sum += static_cast<float>(coefficients[j] * weight * params[j]);
    }
    return sum;
}

std::function<float(float)> BezierCurve::getBezierFunction() {
    // Keep the curve alive as long as the function is.
    retain();
    // Takes over the reference retained above; the deleter gives it back when the last copy of the
    // function goes. Later changes to the curve show in the function.
    std::shared_ptr<BezierCurve> keep(this, [](BezierCurve* c) { c->release(); });
    return [keep](float t) { return keep->get(t); };
}

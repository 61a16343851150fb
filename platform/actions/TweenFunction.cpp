/*
 * Pure functions that reshape a progress value, with no shared state, so they can be called in any
 * order. The in-out curves double t and join two half-height pieces at t = 0.5. The back and
 * elastic curves leave the range 0 to 1 on the way, so whatever consumes the result must tolerate
 * values outside it.
 */
#include "platform/actions/TweenFunction.h"

#include <cmath>
#include <numbers>

namespace engine::tweenfunc {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }

float sineEaseIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineEaseOut(float t) { return std::sin(t * kPi / 2); }
float sineEaseInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float quadEaseIn(float t) { return t * t; }
float quadEaseOut(float t) { return -t * (t - 2); }
float quadEaseInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    // With t moved to the second half this is a falling parabola that meets the first at 0.5: t =
    // 0.75 becomes 0.5 here and gives 0.875.
    return -0.5f * (t * (t - 2) - 1);
}

float cubicEaseIn(float t) { return t * t * t; }
float cubicEaseOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicEaseInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

// The power alone would give about 0.001 at t = 0, so the start is pinned to exactly 0;
// expoEaseOut pins its end for the same reason.
float expoEaseIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float expoEaseOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float expoEaseInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

// Dips below 0 before rising: t = 0.5 gives about -0.088.
float backEaseIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
float backEaseOut(float t) {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
float backEaseInOut(float t) {
    const float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

float bounceEaseOut(float t) {
    // 7.5625 is 2.75 squared, so this first arc reaches 1 exactly at t = 1 / 2.75.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Centres the parabola on the middle of its interval, where it dips to 0.75; at both ends
        // it is back at 1, so the arcs join without a jump.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceEaseIn(float t) { return 1 - bounceEaseOut(1 - t); }
float bounceEaseInOut(float t) {
    if (t < 0.5f) return bounceEaseIn(t * 2) * 0.5f;
    return bounceEaseOut(t * 2 - 1) * 0.5f + 0.5f;
}

float elasticEaseIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A quarter period of phase puts the sine at its extreme when the shifted t is 0, so the curve
    // lands on 1. The period must not be 0, as it is a divisor.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticEaseOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float elasticEaseInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float s = period / 4;
    // Now runs from -1 to 1; both branches give 0.5 at the middle.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

}  // namespace engine::tweenfunc

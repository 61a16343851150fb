/*
 * Stateless functions that turn elapsed time into progress, from 0 at t = 0.
 */
#include "core/fly/FlyingCurves.h"

namespace flycurves {

// One curve feeds another: t = 0.5 gives u = 0.293, and that gives about 0.22 of the way.
float pathEasing(float t) {
    const float u = 2 * t * (1 - t) * 0.08618f + t * t;
    const float v = 1 - u;
    return 3 * u * v * v * 0.2897f + 3 * u * u * v * 0.3746f + u * u * u;
}

float burstEasing(float t) {
    const float u = 1 - t;
    return 5 * u * u * u * u * t * 0.84f + 10 * u * u * u * t * t * 0.58f + 10 * u * u * t * t * t * 0.978f +
           5 * u * t * t * t * t + 1.2f * t * t * t * t * t;
}

float pullEasing(float t) {
    const float u = 1 - t;
    return 4 * u * u * u * t * 0.098f + 6 * u * u * t * t * 0.1925f + 4 * u * t * t * t * 0.4609f + t * t * t * t;
}

}  // namespace flycurves

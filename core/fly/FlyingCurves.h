#pragma once

// The easing curves of the reward flights, as Bezier polynomials in Bernstein form over t in [0, 1].
namespace flycurves {
// The path easing of thrown coins and diamonds: a slow start that speeds into the counter.
float pathEasing(float t);
// The outward burst of a collected coin: overshoots to 1.2.
float burstEasing(float t);
// The pull of a collected coin into the counter.
float pullEasing(float t);
}  // namespace flycurves

/*
 * Solves for the launch that lands a shell on its target at a fixed horizontal speed, then gives
 * place and rotation at any moment of that flight.
 */
#include "bonus/arcade/ArcadeBallistics.h"

#include <cmath>

namespace arcadeballistics {

float speedFor(float dx) { return 200 + 0.45f * dx; }

Arc aim(engine::Vec2 d) { return aim(d, speedFor(d.x)); }

Arc aim(engine::Vec2 d, float c) {
    Arc arc;
    arc.c = c;
    arc.T = d.x / c;
    // The height d.y = vy * T - kGravity / 2 * T * T, solved for vy.
    arc.vy = d.y / arc.T + kGravity / 2 * arc.T;
    arc.angle = std::atan(arc.vy / c) * kDegreesPerRadian;
    return arc;
}

engine::Vec2 position(const Arc& arc, engine::Vec2 start, float t) {
    return engine::Vec2(start.x + arc.c * t, start.y + arc.vy * t - kGravity / 2 * t * t);
}

float rotation(const Arc& arc, float t) { return -std::atan((arc.vy - kGravity * t) / arc.c) * kDegreesPerRadian; }

}  // namespace arcadeballistics

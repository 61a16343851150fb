#pragma once

#include "platform/base/Geometry.h"

// The cannon's arc: a shell leaves at a horizontal speed that grows with the distance to its target
// and falls with a gravity of 1500 per second squared, so that it reaches the target after T seconds.
namespace arcadeballistics {

inline constexpr float kGravity = 1500;
inline constexpr float kDegreesPerRadian = 57.2958f;

struct Arc {
    float c = 0;      // horizontal speed
    float T = 0;      // flight time
    float vy = 0;     // vertical speed at launch
    float angle = 0;  // launch angle above the horizontal, in degrees
};

// The horizontal speed for a target dx to the right.
float speedFor(float dx);
// The arc to a target d away, at the speed its distance gives.
Arc aim(engine::Vec2 d);
// The arc to a target d away at a speed already chosen (the shot keeps the aim's speed).
Arc aim(engine::Vec2 d, float c);
// Where the shell is t seconds after it left `start`.
engine::Vec2 position(const Arc& arc, engine::Vec2 start, float t);
// The shell's rotation t seconds into the flight: along its path, degrees clockwise.
float rotation(const Arc& arc, float t);

}  // namespace arcadeballistics

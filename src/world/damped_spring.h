#pragma once
// A critically damped spring that moves a value toward a target within a
// smoothing time, never faster than a maximum speed and never past the
// target. It keeps its velocity between calls.

namespace qor {

// Returns the new value and updates `velocity`. `smoothTime` in seconds,
// `maxSpeed` in units per second.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt);

}  // namespace qor

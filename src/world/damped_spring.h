#pragma once
// A critically damped spring that moves a value toward a target within a
// smoothing time, never faster than a maximum speed and never past the
// target. It keeps its velocity between calls. The spring's constants for a
// smoothing time, speed and step come apart from the step itself, so that
// the autopilot's planner, which runs it for every frame of every plan it
// weighs, works them out once.

#include <algorithm>

namespace qor {

class DampedSpring {
 public:
  // `smoothTime` in seconds, `maxSpeed` in units per second, `dt` the step.
  DampedSpring(float smoothTime, float maxSpeed, float dt)
      : smoothTime_(std::max(0.0001f, smoothTime)),
        omega_(2.0f / smoothTime_),
        decay_(Decay(omega_ * dt)),
        reach_(maxSpeed * smoothTime_),
        dt_(dt) {}

  // Returns the new value and updates `velocity`.
  float Step(float current, float target, float& velocity) const {
    // Aim no further than the maximum speed allows within the smoothing time.
    const float change = std::clamp(current - target, -reach_, reach_);
    const float aimed = current - change;

    const float temp = (velocity + omega_ * change) * dt_;
    velocity = (velocity - omega_ * temp) * decay_;
    float result = aimed + (change + temp) * decay_;

    if ((target - current > 0.0f) == (result > target)) {
      result = target;  // overshot: settle on the target
      velocity = 0;
    }
    return result;
  }

 private:
  // A cheap, accurate stand-in for e^-x.
  static float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

  float smoothTime_;
  float omega_;
  float decay_;
  float reach_;
  float dt_;
};

// One step of the spring. `smoothTime` in seconds, `maxSpeed` in units per
// second; returns the new value and updates `velocity`.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float dt) {
  return DampedSpring(smoothTime, maxSpeed, dt).Step(current, target, velocity);
}

}  // namespace qor

#include "world/damped_spring.h"

#include <algorithm>

namespace qor {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A cheap, accurate stand-in for e^-x.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  // Aim no further than the maximum speed allows within the smoothing time.
  const float reach = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -reach, reach);
  const float aimed = current - change;

  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = aimed + (change + temp) * decay;

  if ((target - current > 0.0f) == (result > target)) {
    result = target;  // overshot: settle on the target
    velocity = 0;
  }
  return result;
}

}  // namespace qor

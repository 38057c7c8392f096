#pragma once
// What an ordinary run and a verified run show the same way: the jump's
// length, where the camera sits behind the runner and how the bag swings.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qor {

inline constexpr float JumpSeconds = 0.85f;  // a jump, from take-off to landing

// The camera's seat: above and behind the runner, and across by this share
// of the runner's x, so that the outer lanes stay in sight.
inline constexpr glm::vec3 CameraSeat{0.0f, 4.6f, -7.6f};
inline constexpr float CameraAcross = 0.9f;

// The seat for a runner at `runnerX`.
inline constexpr glm::vec3 CameraSeatFor(float runnerX) {
  return {CameraAcross * runnerX, CameraSeat.y, CameraSeat.z};
}

// The bag's turn in the runner's hand: it sways with the stride, `elapsed`
// seconds into the run, and leans `lean` degrees into a lane change.
glm::quat BagSway(float elapsed, float lean);

// The lean for each kind of runner, in degrees. The ordinary runner eases
// across on a spring, `xVelocity` units a second; the simulation's runner
// moves in steps of a thirtieth of a second, `stepX` units in the last one,
// and leans less for the same crossing.
constexpr float SpringLean(float xVelocity) {
  return -3 * xVelocity;
}
constexpr float StepLean(float stepX) {
  return stepX * -40;
}

}  // namespace qor

#pragma once
// What an ordinary run and a verified run show the same way: the jump's
// length and where the camera sits behind the runner.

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

}  // namespace qor

#pragma once
// Where the runner meets the items of an ordinary run, in world units: the
// world's frame advance decides contacts by these, and the autopilot's lane
// planner plays its plans forward by the same, so the two always agree.

#include <algorithm>

namespace qor::contact {

// An item is tested for contact while it passes within this depth of the runner.
inline constexpr float ContactWindow = 0.45f;
// Half of the runner's width, added to an item's radius for contact.
inline constexpr float RunnerHalfWidth = 0.29f;
// A pit this far behind has been passed: a carried sapling not planted in it drops.
inline constexpr float PitPassedDepth = -0.8f;
// Units per second an animal walks across, and the farthest it walks from the road's middle.
inline constexpr float CrossingSpeed = 2.8f;
inline constexpr float CrossingReach = 6.2f;

// The x of an animal crossing to `target` in `direction` (+1 or -1), `z`
// ahead of the runner, on a track moving at `speed` units per second: it
// reaches `target` at the runner's depth.
inline float CrossingX(float target, float direction, float z, float speed) {
  return std::clamp(target - CrossingSpeed * direction * z / std::max(speed, 1.0f),
                    -CrossingReach, CrossingReach);
}

}  // namespace qor::contact

#pragma once
// How the runner moves: along the journey, across the lanes and up in a
// jump, and the gesture that steers it. Distances in world units, times in
// seconds.

#include <cstdint>

#include "world/lane_gesture.h"

namespace qor {

struct RunnerMotion {
  float travel = 0;        // journey distance run so far, units
  float elapsed = 0;       // seconds run in the current stage
  int32_t targetLane = 2;  // lane headed for, 0..3
  float targetX = 0;       // x of targetLane's centre, units
  float xVelocity = 0;     // velocity of the lateral spring, units per second
  float jumpClock = 0;     // seconds left of the jump; 0 on the ground
  float jumpHeight = 0;    // the runner's height in the jump, units
  LaneGesture gesture;     // a swipe or tap in progress
};

}  // namespace qor

#pragma once
// The road's lanes and the runner's sideways reach, shared by planning and by
// the world: four lanes 2.15 units apart, lane 0 leftmost, centred on x = 0.

#include <cstdint>

namespace qor {

inline constexpr int32_t LaneCount = 4;
inline constexpr float LaneWidth = 2.15f;  // world units between lane centres

// The slowest sideways speed the fairness rules assume, world units per second.
inline constexpr float MinLateralSpeed = 8.2f;

// Seconds of running by which a garden wave's sapling lies before the wave.
inline constexpr float SeedLeadSeconds = 1.55f;

// The sense in which an animal crossing at lane `lane` walks: animals on the
// left lanes cross toward the left (-1), those on the right toward the right.
inline constexpr int32_t CrossingDirection(int32_t lane) {
  return lane < 2 ? -1 : 1;
}

// Centre of lane `lane` (0..3) in world units.
inline constexpr float LaneX(int32_t lane) {
  return (static_cast<float>(lane) - 1.5f) * LaneWidth;
}

}  // namespace qor

#pragma once
// The litter of an ordinary run, planned once over the whole journey: a fixed
// number of items per stage, spread evenly over the free slots of the stage
// (never near a wave or a sapling), each in the lane the next wave leaves
// free, with a trap in the middle of every long straight line.

#include <cstdint>
#include <vector>

#include "course/journey.h"

namespace qor {

struct Pickup {
  float distance = 0;  // from the run start, world units
  int32_t lane = 0;    // 0..3
  int32_t model = 0;   // index into the catalogue's litter models
  bool trap = false;   // spawns one lane over, with a forbidden item in its place
};

// How far litter keeps from where a garden wave's sapling lies, at the least.
inline constexpr float SaplingClearance = 7.5f;

// The points a whole run offers with the shipped tables: litter and planting
// of every stage at the stage's litter value.
float AvailablePoints();

// True when no garden wave's sapling lies near `worldZ`.
bool ClearOfSaplings(const std::vector<WaveLayout>& layouts, float worldZ);

// The litter of all ten stages, drawn from a generator seeded with
// runSeed XOR 140814. Throws std::runtime_error("Insufficient collectible
// budget slots") when a stage has fewer free slots than litter to place.
std::vector<Pickup> PlanPickups(const std::vector<WaveLayout>& layouts,
                                const std::array<float, StageCount>& stageEnds, int32_t runSeed,
                                int32_t litterModels);
inline std::vector<Pickup> PlanPickups(const Journey& journey, int32_t runSeed,
                                       int32_t litterModels) {
  return PlanPickups(journey.layouts, journey.stageEnds, runSeed, litterModels);
}

// Marks the middle item of every run of five or more pickups in one lane,
// each less than 80 units after the one before.
void MarkTraps(std::vector<Pickup>& pickups);

}  // namespace qor

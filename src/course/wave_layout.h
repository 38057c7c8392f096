#pragma once
// One planned wave: a row of hazards across the lanes at one distance with one
// lane left free, and, for a garden wave, a pit beside (or, late in the run,
// in) the free lane. Create plans every wave of one stage from a seed.

#include <array>
#include <cstdint>
#include <vector>

#include "course/stage_plan.h"

namespace qor {

struct WaveLayout {
  int32_t stage = 0;       // 0 from Create; the journey sets the stage, 1..StageCount
  float distance = 0;      // world units: from the stage start (Create) or the run start
  int32_t safe = 0;        // the free lane, 0..3
  int32_t pit = -1;        // the pit's lane for a garden wave, else -1
  bool garden = false;     // the wave has a pit and a sapling
  bool mandatory = false;  // a garden wave whose pit lies in the safe lane (stages 8..10)

  // Garden waves and litter items per stage, indexed by stage - 1.
  static constexpr std::array<int32_t, StageCount> GardenCounts = StageColumn(&StageRow::gardens);
  static constexpr std::array<int32_t, StageCount> LitterCounts = StageColumn(&StageRow::litter);

  // The lane of the sapling that belongs to a pit in lane `pit`: the lane to
  // its right, or lane 2 for a pit in the rightmost lane.
  static int32_t SeedLane(int32_t pit);

  // The `plan.waves` waves of one stage, a pure function of `plan` and `seed`.
  static std::vector<WaveLayout> Create(const StagePlan& plan, int32_t seed);

  friend bool operator==(const WaveLayout&, const WaveLayout&) = default;
};

}  // namespace qor

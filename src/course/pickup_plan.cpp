#include "course/pickup_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "course/lane_geometry.h"
#include "course/litter_values.h"
#include "course/stage_plan.h"
#include "engine/core/subtractive_random.h"

namespace qor {
namespace {

// Litter keeps this far from every wave.
constexpr float WaveClearance = 7;
// A run of pickups in one lane continues while each lies this close after the last.
constexpr float StraightLineGap = 80;
constexpr size_t TrapRunLength = 5;

bool ClearOfWaves(const std::vector<WaveLayout>& layouts, float z) {
  return std::none_of(layouts.begin(), layouts.end(), [z](const WaveLayout& wave) {
    return std::fabs(wave.distance - z) < WaveClearance;
  });
}

// The free slots of one stage: every 2 units from 10 after its start to 9
// before its end.
std::vector<float> StageSlots(const std::vector<WaveLayout>& layouts, float start, float end) {
  // Only the waves near the stage can keep a slot of it: a sapling lies at
  // most the fastest stage's lead before its wave and keeps at most its
  // clearance at that speed, with a unit to spare for rounding.
  const float fastest = *std::max_element(StagePlan::Speeds.begin(), StagePlan::Speeds.end());
  const float reach =
      fastest * SeedLeadSeconds + std::max(SaplingClearance, 0.6f * fastest) + WaveClearance + 1;
  std::vector<WaveLayout> near;
  std::copy_if(layouts.begin(), layouts.end(), std::back_inserter(near),
               [&](const WaveLayout& wave) {
                 return wave.distance > start - reach && wave.distance < end + reach;
               });
  std::vector<float> slots;
  for (float z = start + 10; z < end - 9; z += 2) {
    if (ClearOfWaves(near, z) && ClearOfSaplings(near, z)) {
      slots.push_back(z);
    }
  }
  return slots;
}

// The lane the next wave ahead of `z` leaves free: a mandatory garden wave's
// sapling lane, else its safe lane; `drawn` when no wave lies ahead.
int32_t LaneBeforeNextWave(const std::vector<WaveLayout>& layouts, float z, int32_t drawn) {
  const auto next = std::find_if(layouts.begin(), layouts.end(),
                                 [z](const WaveLayout& wave) { return wave.distance > z; });
  if (next == layouts.end()) return drawn;
  return next->mandatory ? WaveLayout::SeedLane(next->pit) : next->safe;
}

}  // namespace

float AvailablePoints() {
  float points = 0;
  for (size_t s = 0; s < 10; ++s) {
    points += StageLitterValues[s] *
              static_cast<float>(WaveLayout::LitterCounts[s] + 5 * WaveLayout::GardenCounts[s]);
  }
  return points;
}

bool ClearOfSaplings(const std::vector<WaveLayout>& layouts, float worldZ) {
  for (const WaveLayout& wave : layouts) {
    if (!wave.garden) continue;
    // The plan's speed, without building a whole plan for every slot.
    const float speed = StagePlan::Speeds[static_cast<size_t>(std::clamp(wave.stage, 1, 10) - 1)];
    const float seedZ = wave.distance - speed * SeedLeadSeconds;
    if (std::fabs(seedZ - worldZ) < std::max(SaplingClearance, 0.6f * speed)) return false;
  }
  return true;
}

std::vector<Pickup> PlanPickups(const std::vector<WaveLayout>& layouts,
                                const std::array<float, 10>& stageEnds, int32_t runSeed,
                                int32_t litterModels) {
  engine::SubtractiveRandom random(runSeed ^ 140814);
  std::vector<Pickup> pickups;
  for (size_t s = 0; s < 10; ++s) {
    const float start = s == 0 ? 0 : stageEnds[s - 1];
    const std::vector<float> slots = StageSlots(layouts, start, stageEnds[s]);
    const int32_t count = WaveLayout::LitterCounts[s];
    if (slots.size() < static_cast<size_t>(count)) {
      throw std::runtime_error("Insufficient collectible budget slots");
    }
    const auto slotCount = static_cast<float>(slots.size());
    for (int32_t j = 0; j < count; ++j) {
      const auto spread = static_cast<size_t>((static_cast<float>(j) + 0.5f) * slotCount /
                                              static_cast<float>(count));
      const float z = slots[std::min(spread, slots.size() - 1)];
      const int32_t lane = LaneBeforeNextWave(layouts, z, random.Next(4));
      const int32_t model = random.Next(litterModels);
      pickups.push_back(Pickup{z, lane, model, false});
    }
  }
  MarkTraps(pickups);
  return pickups;
}

void MarkTraps(std::vector<Pickup>& pickups) {
  size_t index = 0;
  while (index < pickups.size()) {
    size_t run = 1;
    while (index + run < pickups.size() && pickups[index + run].lane == pickups[index].lane &&
           pickups[index + run].distance - pickups[index + run - 1].distance < StraightLineGap) {
      ++run;
    }
    if (run >= TrapRunLength) pickups[index + run / 2].trap = true;
    index += run;
  }
}

}  // namespace qor

#include "course/wave_layout.h"

#include <algorithm>
#include <cmath>

#include "course/fair_wave.h"
#include "course/lane_geometry.h"
#include "engine/core/subtractive_random.h"

namespace qor {

namespace {

// Seconds of running added to a garden wave's spacing on top of the sapling's
// lead, so that the sapling is never reached at the very last moment.
constexpr float SaplingGraceSeconds = 0.28f;

// Garden waves are spread evenly: wave i is one when i = (n * j) / (G + 1)
// for some j in 1..G.
bool IsGardenWave(int32_t index, int32_t waves, int32_t gardens) {
  for (int32_t j = 1; j <= gardens; ++j) {
    if (index == waves * j / (gardens + 1)) return true;
  }
  return false;
}

float OnSectionGrid(float gap) {
  return std::ceil(gap / 6.0f) * 6.0f;
}

}  // namespace

int32_t WaveLayout::SeedLane(int32_t pit) {
  return pit == 3 ? 2 : pit + 1;
}

std::vector<WaveLayout> WaveLayout::Create(const StagePlan& plan, int32_t seed) {
  engine::SubtractiveRandom random(seed);
  const int32_t waves = plan.waves;
  const int32_t gardens = GardenCounts.at(static_cast<size_t>(plan.number - 1));
  int32_t previousSafe = 2;
  float distance = 30;

  std::vector<WaveLayout> layout;
  layout.reserve(static_cast<size_t>(std::max(waves, 0)));
  for (int32_t i = 0; i < waves; ++i) {
    WaveLayout wave;
    wave.safe = random.Next(4);
    if (wave.safe == previousSafe) wave.safe = (previousSafe + 1) % 4;

    wave.garden = IsGardenWave(i, waves, gardens);
    if (wave.garden) {
      wave.pit = random.Next(2) != 0 ? (wave.safe + 3) % 4 : (wave.safe + 1) % 4;
      if (StageRowOf(std::clamp(plan.number, 1, StageCount)).mandatoryPits) {
        if (wave.pit == previousSafe) wave.pit = (previousSafe + 1) % 4;
        wave.mandatory = true;
        wave.safe = wave.pit;
      }
    }

    float gap = plan.Gap(previousSafe, wave.safe);
    if (wave.garden) {
      // The sapling must be reachable from the previous safe lane, and the
      // pit from the sapling.
      const float seedSeconds = FairWave::MinimumGapSeconds(
          previousSafe, SeedLane(wave.pit), LaneWidth, MinLateralSpeed, plan.reaction);
      gap = std::max(gap, plan.speed * (seedSeconds + SeedLeadSeconds + SaplingGraceSeconds));
      if (wave.mandatory) {
        // The same bound summed in the other order, which can round one ulp
        // higher in floats; kept so that planned courses stay as they are.
        gap = std::max(gap, plan.speed * (seedSeconds + SaplingGraceSeconds + SeedLeadSeconds));
      }
    }
    distance += OnSectionGrid(gap);

    wave.distance = distance;
    layout.push_back(wave);
    previousSafe = wave.safe;
  }
  return layout;
}

}  // namespace qor

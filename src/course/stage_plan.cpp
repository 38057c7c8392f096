/*
 * Copies a stage's table row into a plan and derives the spacing between consecutive waves from
 * it.
 */
#include "course/stage_plan.h"

#include <algorithm>
#include <cmath>

#include "course/fair_wave.h"
#include "course/lane_geometry.h"

namespace qor {

StagePlan StagePlan::For(int32_t n) {
  const int32_t s = std::clamp(n, 1, StageCount);
  const StageRow& row = StageRowOf(s);
  StagePlan plan;
  plan.number = s;
  plan.lanes = 4;
  plan.duration = 0;
  plan.waves = row.waves;
  plan.speed = row.speed;
  plan.name = row.name;
  plan.reaction = row.reaction;
  return plan;
}

float StagePlan::Gap(int32_t previous, int32_t next) const {
  const float seconds =
      FairWave::MinimumGapSeconds(previous, next, LaneWidth, MinLateralSpeed, reaction);
  const float margin = StageRowOf(std::clamp(number, 1, StageCount)).gapMargin;
  // In stage 10, moving one lane takes 2.15 / 8.2 + 0.25 + 0.32, about 0.83 seconds; times 56
  // gives 46.6, rounded up to 48.
  return std::ceil(std::max(18.0f, speed * (seconds + margin)) / 6.0f) * 6.0f;
}

}  // namespace qor

/*
 * Derives a stage's rules from its number, and the spacing of its waves from those rules. Gap
 * reads the speed, reaction and number that For fills in.
 */
#include "course/stage_plan.h"

#include <algorithm>
#include <cmath>

#include "course/fair_wave.h"
#include "course/lane_geometry.h"

namespace qor {

const std::array<const char*, 10> StagePlan::Names = {
    "Green Avenue", "Garden Quarter", "Blossom Meadow", "Riverbank",     "Sunset Beach",
    "Alpine Pass",  "Emerald Park",   "Coastal Rush",   "Wild Crossing", "Emerald Summit"};

const std::array<float, 10> StagePlan::Speeds = {10.5f, 12, 14, 16, 19, 25, 32, 40, 48, 56};

namespace {

float ReactionOf(int32_t stage) {
  if (stage <= 3) return 0.65f;
  if (stage <= 5) return 0.48f;
  if (stage == 6) return 0.38f;
  if (stage == 7) return 0.32f;
  return 0.25f;
}

}  // namespace

StagePlan StagePlan::For(int32_t n) {
  const int32_t s = std::clamp(n, 1, 10);
  StagePlan plan;
  plan.number = s;
  plan.lanes = 4;
  plan.duration = 0;
  // Stages 1 to 5 have 13 to 17 waves; from stage 6 the count climbs by three a stage, from 20 to
  // 32.
  plan.waves = s < 6 ? s + 12 : 3 * s + 2;
  plan.speed = Speeds[s - 1];
  plan.name = Names[s - 1];
  plan.reaction = ReactionOf(s);
  return plan;
}

float StagePlan::Gap(int32_t previous, int32_t next) const {
  const float seconds =
      FairWave::MinimumGapSeconds(previous, next, LaneWidth, MinLateralSpeed, reaction);
  const float margin = number < 6 ? 0.30f : 0.32f;
  // Stage 10 from lane 0 to 3 needs 56 * (1.037 + 0.32), about 76, which rounds up to 78.
  return std::ceil(std::max(18.0f, speed * (seconds + margin)) / 6.0f) * 6.0f;
}

}  // namespace qor

#pragma once
// The track of one run as it stands: the course's seed and draws, the
// planned litter and waves still to come, the live road sections and items,
// and the current stage's plan, look and ground materials. Distances are
// journey distances in world units.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "course/pickup_plan.h"
#include "course/stage_environment.h"
#include "course/stage_plan.h"
#include "course/stage_table.h"
#include "course/wave_layout.h"
#include "engine/assets/material.h"
#include "engine/core/subtractive_random.h"
#include "track/track_item.h"

namespace qor {

struct TrackState {
  int32_t runSeed = 0;                             // seed of this run's course
  engine::SubtractiveRandom rng{0};                // spawn-time draws, seeded with runSeed
  std::vector<Pickup> pickups;                     // planned litter, in journey order
  int32_t pickupIndex = 0;                         // next pickup to spawn
  std::vector<Chunk> chunks;                       // live road sections, oldest first
  std::vector<Item> items;                         // live track items
  StagePlan plan;                                  // the current stage's plan
  StageEnvironment environment;                    // the current stage's look
  std::optional<std::vector<WaveLayout>> layouts;  // the journey's waves; absent until built
  int32_t wave = 0;                                // next layout to spawn
  float roadAt = 0;                                // journey distance of the next section's centre
  std::array<float, StageCount> stageEnds{};             // end of each stage, index stage - 1
  float stageEnd = 0;                              // end of the current stage
  std::array<engine::MaterialPtr, StageCount> roads;     // per-stage road materials
  std::array<engine::MaterialPtr, StageCount> soils;     // per-stage ground materials
  std::map<int32_t, std::array<engine::MaterialPtr, 2>> blendedGround;  // by stage
};

}  // namespace qor

#pragma once
// What an ordinary run of a seed puts on the road. The run is played in the
// rendered world at the host's frame rate with every item spent as soon as it
// appears, so that nothing is ever hit and the run reaches its end; spending
// an item changes none of the world's draws, so every spawn-time choice (the
// traps, the jittered obstacles, the animals) comes out as in a played run.

#include <array>
#include <cstdint>
#include <vector>

#include "course/item_kind.h"
#include "course/wave_layout.h"
#include "host_course/staging.h"

namespace qor::host_course {

// One item as it appeared on the road.
struct SpawnedItem {
  Kind kind = Kind::Litter;
  int32_t lane = 0;     // 0..3; an animal's is the lane it crosses at the runner
  double distance = 0;  // from the start of the run, world units
  int32_t stage = 1;    // the stage it belongs to, 1..StageCount
  float radius = 0;     // lateral reach, world units
};

struct OrdinaryRun {
  std::vector<WaveLayout> layouts;    // the journey's waves
  std::array<float, StageCount> stageEnds{};  // end of each stage, index stage - 1
  std::vector<SpawnedItem> items;     // every item, in the order it appeared
};

// The ordinary run of `seed` (not 0, which would draw a fresh seed). A quick
// rehearsal plays it among stand-ins for every model, since it measures
// none. Throws std::runtime_error when the run cannot be played to its end.
OrdinaryRun RehearseOrdinaryRun(int32_t seed, Staging staging);

}  // namespace qor::host_course

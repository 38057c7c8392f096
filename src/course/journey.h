#pragma once
// The journey of an ordinary run: the waves of all ten stages laid end to end
// and the end distance of each stage, planned once from the run's seed.

#include <array>
#include <cstdint>
#include <vector>

#include "course/wave_layout.h"

namespace qor {

struct Journey {
  std::vector<WaveLayout> layouts;    // every wave, in rising distance from the run start
  std::array<float, StageCount> stageEnds{};  // end of each stage from the run start, by stage - 1
};

// The seed of stage `stage`'s waves: runSeed + 97 * stage, wrapping at 32 bits.
int32_t StageWaveSeed(int32_t runSeed, int32_t stage);

// Each stage's waves with their stage set and their distance from the run
// start; a stage ends 18 units after its last wave and the next begins there.
Journey PlanJourney(int32_t runSeed);

}  // namespace qor

/*
 * Plans each stage's waves separately, then shifts them by the end of the stage before, so all
 * distances share one origin.
 */
#include "course/journey.h"

namespace qor {

int32_t StageWaveSeed(int32_t runSeed, int32_t stage) {
  // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
  const uint32_t wrapped = static_cast<uint32_t>(runSeed) + 97u * static_cast<uint32_t>(stage);
  return static_cast<int32_t>(wrapped);
}

Journey PlanJourney(int32_t runSeed) {
  Journey journey;
  float stageStart = 0;
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    const StagePlan plan = StagePlan::For(stage);
    for (WaveLayout wave : WaveLayout::Create(plan, StageWaveSeed(runSeed, stage))) {
      wave.stage = stage;
      // Create measures from the stage's own start, so the offset is added here.
      wave.distance = stageStart + wave.distance;
      journey.layouts.push_back(wave);
    }
    // Every stage has waves, so the last one appended is this stage's.
    const float end = journey.layouts.back().distance + 18;
    journey.stageEnds[static_cast<size_t>(stage - 1)] = end;
    stageStart = end;
  }
  return journey;
}

}  // namespace qor

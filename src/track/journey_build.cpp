// The journey of an ordinary run, planned once at the first stage begin, and
// its streaming: each wave spawned as it comes within 160 units, each planned
// litter item within 145.

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float PickupsAhead = 145;

// A number as the log shows it: the shortest text that reads back the same.
std::string LogNumber(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace

void RunnerWorld::BuildJourney() {
  Journey journey = PlanJourney(runSeed);
  stageEnds = journey.stageEnds;
  const ArtLibrary& library = *art;
  for (int32_t stage = 1; stage <= 10; ++stage) {
    const StageEnvironment look = StageEnvironment::For(stage);
    const auto index = static_cast<size_t>(stage - 1);
    roads[index] = library.road ? library.road->Copy() : nullptr;
    if (roads[index]) roads[index]->SetMainColor(look.road);
    soils[index] = library.soil ? library.soil->Copy() : nullptr;
    if (soils[index]) soils[index]->SetMainColor(look.ground);
  }
  layouts = std::move(journey.layouts);
  BuildPickups();
}

void RunnerWorld::BuildPickups() {
  pickups = PlanPickups(*layouts, stageEnds, runSeed, static_cast<int32_t>(art->litter.size()));
  pickupIndex = 0;
  engine::LogInfo("QOR014_MAP_BUDGET points=" + LogNumber(AvailablePoints()) +
                  " litter=" + std::to_string(pickups.size()));
}

// Planned litter is placed by the item spawner; until it places them, the
// pickups in range are passed over so that streaming stays in step.
void RunnerWorld::SpawnPickups() {
  while (static_cast<size_t>(pickupIndex) < pickups.size() &&
         pickups[static_cast<size_t>(pickupIndex)].distance - travel < PickupsAhead) {
    ++pickupIndex;
  }
}

// The wave's obstacles, sapling and animals are placed by the item spawner;
// until it places them, the wave is only counted.
void RunnerWorld::SpawnWave() {
  ++wave;
}

}  // namespace qor

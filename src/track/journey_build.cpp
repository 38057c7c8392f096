// The journey of an ordinary run, planned once at the first stage begin, and
// its streaming: each wave spawned as it comes within 160 units, each planned
// litter item within 145.

#include <algorithm>
#include <string>
#include <vector>

#include "course/stage_table.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/scene/scene.h"
#include "track/track_distances.h"
#include "world/runner_world.h"

namespace qor {
namespace {

// A number as the log shows it: the shortest text that reads back the same.
std::string LogNumber(float value) {
  return std::string(engine::ShortestText(value).View());
}

}  // namespace

void RunnerWorld::BuildJourney() {
  if (verified) {
    verified.BuildJourney(*this);  // the host's course replaces the planner
    return;
  }
  Journey journey = PlanJourney(track.runSeed);
  track.stageEnds = journey.stageEnds;
  TintStageGround();
  track.layouts = std::move(journey.layouts);
  BuildPickups();
}

// Each stage's road and ground: copies of the catalogue's, in its colours,
// and the pairs that blend one stage's into the next, made here so that the
// frame that first builds a stage's road makes none.
void RunnerWorld::TintStageGround() {
  const ArtLibrary& library = *rig.art;
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    const StageEnvironment look = StageEnvironment::For(stage);
    const auto index = static_cast<size_t>(stage - 1);
    track.roads[index] = library.road ? library.road->Copy() : nullptr;
    if (track.roads[index]) track.roads[index]->SetMainColor(look.road);
    track.soils[index] = library.soil ? library.soil->Copy() : nullptr;
    if (track.soils[index]) track.soils[index]->SetMainColor(look.ground);
  }
  track.blendedGround.clear();
  for (int32_t stage = 2; stage <= StageCount; ++stage)
    track.blendedGround[stage] = BlendedGround(stage);
}

void RunnerWorld::BuildPickups() {
  track.pickups = PlanPickups(*track.layouts, track.stageEnds, track.runSeed, static_cast<int32_t>(rig.art->litter.size()));
  track.pickupIndex = 0;
  engine::LogInfo("QOR014_MAP_BUDGET points=" + LogNumber(AvailablePoints()) +
                  " litter=" + std::to_string(track.pickups.size()));
}

void RunnerWorld::SpawnPickups() {
  while (static_cast<size_t>(track.pickupIndex) < track.pickups.size() &&
         track.pickups[static_cast<size_t>(track.pickupIndex)].distance - motion.travel < PickupsAhead) {
    const Pickup p = track.pickups[static_cast<size_t>(track.pickupIndex++)];
    const float z = p.distance - motion.travel;
    if (z <= 0) continue;  // already behind the runner
    // A trap moves the litter one lane over and puts a forbidden item in its place.
    const int32_t litterLane = p.trap ? (p.lane + 1) % 4 : p.lane;
    SpawnItem(rig.art->litter.at(static_cast<size_t>(p.model)), Kind::Litter,
              glm::vec3(LaneX(litterLane), 0.025f, z), 0.43f);
    if (p.trap) {
      const ModelTemplates& hazards = rig.art->hazards;
      const auto k = static_cast<size_t>(track.rng.Next(static_cast<int32_t>(hazards.size())));
      SpawnItem(hazards[k], Kind::Forbidden, glm::vec3(LaneX(p.lane), 0.03f, z), 0.55f);
    }
  }
}

namespace {

// The models of one wave: those not used in it yet, or all once each has been.
// Counted in place and remembered in a list kept from wave to wave, so that a
// wave allocates nothing.
class WaveModels {
 public:
  explicit WaveModels(engine::SubtractiveRandom& rng) : rng_(rng) { Used().clear(); }
  ModelTemplate Choose(const ModelTemplates& models) {
    size_t unused = 0;
    for (const ModelTemplate& model : models) unused += IsUsed(model) ? 0 : 1;
    const bool any = unused > 0;
    const size_t count = any ? unused : models.size();
    auto pick = static_cast<size_t>(rng_.Next(static_cast<int32_t>(count)));
    if (count == 0) return models.at(pick);  // an empty list: the index error
    size_t chosen = 0;
    for (; chosen < models.size(); ++chosen) {
      if (any && IsUsed(models[chosen])) continue;
      if (pick-- == 0) break;
    }
    Used().push_back(models[chosen]);
    return models[chosen];
  }

 private:
  static std::vector<ModelTemplate>& Used() {
    // Room for more models than any wave draws.
    thread_local std::vector<ModelTemplate> used = [] {
      std::vector<ModelTemplate> list;
      list.reserve(32);
      return list;
    }();
    return used;
  }
  static bool IsUsed(const ModelTemplate& model) {
    const std::vector<ModelTemplate>& used = Used();
    return std::find(used.begin(), used.end(), model) != used.end();
  }
  engine::SubtractiveRandom& rng_;
};

}  // namespace

void RunnerWorld::SpawnWave() {
  if (verified) {
    ++track.wave;
    return;
  }
  const StagePlan kept = track.plan;
  const WaveLayout w = track.layouts->at(static_cast<size_t>(track.wave));
  track.plan = StagePlan::For(w.stage);  // the next stage's first waves spawn during this one
  const float z = w.distance - motion.travel;
  WaveModels models(track.rng);
  const ArtLibrary& library = *rig.art;
  const WaveObstacles& dress = StageRowOf(track.plan.number).obstacles;

  if (w.garden) {
    SpawnItem(
        library.sapling, Kind::Sapling,
        glm::vec3(LaneX(WaveLayout::SeedLane(w.pit)), 0.02f, z - track.plan.speed * SeedLeadSeconds),
        0.48f);
    if (dress.guardedGardens) {
      for (int32_t lane = 0; lane < 4; ++lane) {
        if (lane == w.safe || lane == w.pit) continue;
        if (track.rng.Next(100) < dress.gardenAnimal) {
          SpawnAnimal(lane, z);
          continue;
        }
        const bool forbidden = track.rng.Next(100) < 45;
        SpawnItem(models.Choose(forbidden ? library.hazards : library.rocks),
                  forbidden ? Kind::Forbidden : Kind::Rock, glm::vec3(LaneX(lane), 0.03f, z),
                  0.83f);
      }
    }
  } else {
    // The wave's index in the whole journey sets which obstacles must be animals.
    const auto every = [this](int32_t n) { return n > 0 && track.wave % n == 0; };
    for (int32_t i = 0; i < dress.count; ++i) {
      const int32_t lane = (w.safe + 1 + i) % 4;
      const bool forbidden = track.rng.Next(100) < dress.forbidden;
      const float offset = (static_cast<float>(track.rng.NextDouble()) - 0.5f) * dress.jitter;
      const bool last = i == dress.count - 1;
      const bool pair = i == 1 || i == 2;
      bool animal = (last && every(dress.lastEvery)) || (pair && every(dress.pairEvery));
      const int32_t chance = last ? dress.lastAnimal : dress.otherAnimal;
      if (!animal && chance > 0) animal = track.rng.Next(100) < chance;
      if (animal) {
        SpawnAnimal(lane, z);
      } else {
        SpawnItem(models.Choose(forbidden ? library.hazards : library.rocks),
                  forbidden ? Kind::Forbidden : Kind::Rock,
                  glm::vec3(LaneX(lane), 0.03f, z + offset), 0.83f);
      }
    }
  }
  ++track.wave;
  track.plan = kept;
}

}  // namespace qor

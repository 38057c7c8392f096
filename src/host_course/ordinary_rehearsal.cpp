#include "host_course/ordinary_rehearsal.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "course/lane_geometry.h"
#include "engine/scene/node.h"
#include "host_course/rehearsal_scene.h"

namespace qor::host_course {
namespace {

// Longer than any whole run; a run still going then has stalled.
constexpr int64_t MaxFrames = static_cast<int64_t>(30 * 60 / RehearsalScene::FrameSeconds);

int32_t LaneAt(float x) {
  const auto lane = static_cast<int32_t>(std::lround(x / LaneWidth + 1.5f));
  if (lane < 0 || lane > 3 || std::fabs(LaneX(lane) - x) > 0.01f) {
    throw std::runtime_error("an item appeared off the lanes, at x " + std::to_string(x));
  }
  return lane;
}

// The items that appeared in the last frame: the ones not yet spent. Items
// appear far ahead and are walked only from the next frame on, so each is
// seen where it was spawned, before it has moved.
void SpendNewItems(RunnerWorld& world, std::vector<SpawnedItem>& seen) {
  for (Item& item : world.track.items) {
    const engine::Node* node = item.root.Get();
    if (item.used || !node) continue;
    item.used = true;
    SpawnedItem spawned;
    spawned.kind = item.kind;
    spawned.lane = LaneAt(item.kind == Kind::Animal ? item.crossingX : node->Position().x);
    spawned.distance = static_cast<double>(world.motion.travel) + node->Position().z;
    spawned.radius = item.radius;
    seen.push_back(spawned);
  }
}

// An item belongs to the stage whose stretch of road holds it, except a
// sapling: it lies 1.55 s of running ahead of its garden wave, which can
// reach back into the stage before, and it belongs to its wave's stage. No
// other garden wave lies between a sapling and its own.
int32_t StageOf(const SpawnedItem& item, const OrdinaryRun& run) {
  if (item.kind == Kind::Sapling) {
    for (const WaveLayout& wave : run.layouts) {
      if (wave.garden && wave.distance > item.distance) return wave.stage;
    }
    throw std::runtime_error("a sapling lies beyond the last garden wave");
  }
  for (int32_t stage = 1; stage < StageCount; ++stage) {
    if (item.distance < run.stageEnds[static_cast<size_t>(stage - 1)]) return stage;
  }
  return StageCount;
}

}  // namespace

OrdinaryRun RehearseOrdinaryRun(int32_t seed, Staging staging) {
  if (seed == 0) throw std::invalid_argument("seed 0 draws a fresh seed at every start");
  const bool quick = staging == Staging::Quick;
  RehearsalScene rehearsal(R"({"seed":)" + std::to_string(seed) + "}",
                           quick ? Models::StandIns : Models::Real);
  RunnerWorld& world = rehearsal.World();
  world.flow.unseen = quick;
  OrdinaryRun run;
  for (int64_t frame = 0; frame < MaxFrames && !rehearsal.Ended(); ++frame) {
    rehearsal.RunFrame();
    if (!world.track.layouts) break;  // start-up failed
    SpendNewItems(world, run.items);
    if (quick) rehearsal.ClearRoad();
  }
  if (!world.track.layouts || !rehearsal.Ended() || !world.rig.run->Won()) {
    throw std::runtime_error("the ordinary run of seed " + std::to_string(seed) +
                             " could not be played to its end");
  }
  run.layouts = *world.track.layouts;
  run.stageEnds = world.track.stageEnds;
  for (SpawnedItem& item : run.items)
    item.stage = StageOf(item, run);
  return run;
}

}  // namespace qor::host_course

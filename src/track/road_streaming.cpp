// The road under the runner: a chain of 6-unit sections kept from a little
// behind the runner to 170 units ahead. A section takes the look and ground
// of the stage at its own distance, and carries a planting pit where a
// garden wave of the journey lies.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene.h"
#include "track/pit_guide.h"
#include "track/track_distances.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float PitMatch = 0.1f;  // a garden wave lies at a section within this distance
constexpr float PitRadius = 0.68f;
constexpr float GroundBlendLength = 36;  // units over which a stage's ground blends in

// Keeps the world's look and the catalogue's ground materials while a
// section is built in its own stage's, and puts them back afterwards.
class SectionLook {
 public:
  SectionLook(RunnerWorld& world, ArtLibrary& library)
      : world_(world),
        library_(library),
        environment_(world.track.environment),
        road_(library.road),
        soil_(library.soil) {}
  ~SectionLook() {
    world_.track.environment = environment_;
    library_.road = road_;
    library_.soil = soil_;
  }
  SectionLook(const SectionLook&) = delete;
  SectionLook& operator=(const SectionLook&) = delete;

 private:
  RunnerWorld& world_;
  ArtLibrary& library_;
  StageEnvironment environment_;
  engine::MaterialPtr road_;
  engine::MaterialPtr soil_;
};

}  // namespace

void RunnerWorld::SpawnRoad() {
  // 1. The pit lane of the first garden wave at this section.
  int32_t pitLane = -1;
  for (const WaveLayout& w : *track.layouts) {
    if (w.garden && std::fabs(w.distance - track.roadAt) < PitMatch) {
      pitLane = w.pit;
      break;
    }
  }

  // 2-5. The section, built in its own stage's look and ground; the world's
  // look and the catalogue's ground come back even if the build fails.
  const int32_t stage = StageAt(track.roadAt);
  ArtLibrary& library = *rig.art;
  {
    const SectionLook kept(*this, library);
    track.environment = StageEnvironment::For(stage);
    const std::array<engine::MaterialPtr, 2> ground = GroundAt(track.roadAt, stage);
    library.road = ground[0];
    library.soil = ground[1];
    AddChunk(track.roadAt - motion.travel, SectionLength, pitLane);
  }

  // 6. The pit as a track item, with its arrow hidden until a sapling is carried.
  if (pitLane >= 0) {
    engine::Node* pit = track.chunks.back().obj->FindChild("Pit");
    if (pit) {
      engine::Node& arrow = GetScene().Acquire(PitArrowTemplate(), pit);
      arrow.GetComponent<PitGuide>()->material = library.plantingGuide;
      arrow.SetActive(false);
      Item item;
      item.root = pit;
      item.guide = &arrow;
      item.kind = Kind::Pit;
      item.radius = PitRadius;
      track.items.push_back(item);
      verified.IdentifyPit(track.items.back(), track.roadAt);
    }
  }
  track.roadAt += SectionLength;
}

const engine::Node& RunnerWorld::PitArrowTemplate() {
  if (!pools.pitArrow.IsLive()) {
    engine::Node& arrow = GetScene().CreateTemplate("Plant here arrow");
    arrow.AddComponent<PitGuide>();
    pools.pitArrow = &arrow;
  }
  return *pools.pitArrow;
}

std::array<engine::MaterialPtr, 2> RunnerWorld::GroundAt(float distance, int32_t stage) {
  const auto own = static_cast<size_t>(stage - 1);
  if (stage == 1 || distance >= track.stageEnds.at(own - 1) + GroundBlendLength) {
    return {track.roads.at(own), track.soils.at(own)};
  }
  if (const auto found = track.blendedGround.find(stage); found != track.blendedGround.end()) {
    return found->second;
  }
  return track.blendedGround[stage] = BlendedGround(stage);
}

std::array<engine::MaterialPtr, 2> RunnerWorld::BlendedGround(int32_t stage) const {
  // The shader ramps from the main colour (the previous stage's) to
  // "_BlendColor" (this stage's) from "_BlendStart" over "_BlendLength".
  const auto own = static_cast<size_t>(stage - 1);
  std::array<engine::MaterialPtr, 2> pair;
  const std::array<const std::array<engine::MaterialPtr, StageCount>*, 2> sources = {&track.roads, &track.soils};
  for (size_t i = 0; i < 2; ++i) {
    const std::array<engine::MaterialPtr, StageCount>& list = *sources[i];
    if (!list.at(own)) continue;
    pair[i] = list[own]->Copy();
    if (list.at(own - 1)) pair[i]->SetMainColor(list[own - 1]->MainColor());
    pair[i]->SetColor("_BlendColor", list[own]->MainColor());
    pair[i]->SetFloat("_BlendStart", track.stageEnds.at(own - 1));
    pair[i]->SetFloat("_BlendLength", GroundBlendLength);
    // A section takes the pair or a plain material by its centre, so the
    // last plain section of the old stage may reach half a section past the
    // blend's start, and the first plain one of the new stage may begin half
    // a section before its end. The ramp keeps that far from both ends, so
    // neither meets it with a step of colour.
    pair[i]->SetFloat("_BlendMargin", SectionLength / 2);
  }
  return pair;
}

// A distance exactly at a stage's end belongs to the next stage.
int32_t RunnerWorld::StageAt(float distance) const {
  for (int32_t i = 1; i < StageCount; ++i) {
    if (distance < track.stageEnds[static_cast<size_t>(i - 1)]) return i;
  }
  return StageCount;
}

}  // namespace qor

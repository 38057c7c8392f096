// Filling the pools at start-up: the copies of every template the road and
// the track hand out, each given what its first life adds, and room in what
// a frame would otherwise grow, so that no frame after start-up allocates.

#include <algorithm>
#include <memory>
#include <vector>

#include "course/wave_layout.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/physical_body.h"
#include "engine/platform/unseeded_random.h"
#include "engine/scene/scene.h"
#include "track/ambient_life.h"
#include "track/crossing_facing.h"
#include "track/growth_behaviours.h"
#include "track/lamp_life.h"
#include "track/pit_guide.h"
#include "track/sapling_beacon.h"
#include "track/track_distances.h"
#include "track/track_meshes.h"
#include "world/runner_world.h"

namespace qor {

namespace {

// The most saplings the road can hold at once over the journey `waves`. A
// garden wave shows at most two at a time: its sapling on the track (until
// it is taken or left behind), and the one the runner brings to its pit,
// planted there as a tree, which goes with the pit's road section, or
// dropped beside it for a moment. So twice the most garden waves on one
// stretch of built road, from where sections are built ahead to where they
// are dropped behind, a section's length of slack at each end; and one to
// spare, for a dropped sapling still falling as its pool is asked again.

size_t SaplingsAtOnce(const std::vector<WaveLayout>& waves) {
  constexpr float Stretch = RoadAhead - ChunkDropDepth + 2 * SectionLength;
  std::vector<float> gardens;
  for (const WaveLayout& w : waves) {
    if (w.garden) gardens.push_back(w.distance);
  }
  std::sort(gardens.begin(), gardens.end());
  size_t most = 0;
  size_t first = 0;
  for (size_t last = 0; last < gardens.size(); ++last) {
    while (gardens[last] - gardens[first] > Stretch)
      ++first;
    most = std::max(most, last - first + 1);
  }
  return 2 * most + 1;
}

}  // namespace

void RunnerWorld::StockPool(const engine::NodeHandle& model, size_t wanted,
                            const FirstLife& firstLife) {
  const engine::Node* source = model.Get();
  if (source == nullptr || !source->IsTemplate() || source->Parent() != nullptr) return;
  engine::Scene& scene = GetScene();
  const size_t waiting = scene.PooledCount(*source);
  if (waiting < wanted) scene.ReservePool(*source, wanted - waiting, firstLife);
}

size_t RunnerWorld::QuarterMore(const engine::NodeHandle& model) const {
  const engine::Node* source = model.Get();
  const size_t waiting = source != nullptr ? GetScene().PooledCount(*source) : 0;
  return waiting + (waiting + 3) / 4;
}

// What the first life of a copy on the road adds to it, given to a new copy
// at start-up so that its first life in a frame allocates nothing: the
// behaviours its placing adds, room for the children it gains, the storage of
// the values it sets.
RunnerWorld::FirstLives RunnerWorld::FirstLivesOnTheRoad() {
  FirstLives lives;
  const auto roomForChildren = [](engine::Node& copy, size_t more) {
    copy.ReserveChildren(copy.ChildCount() + more);
  };
  lives.house = [](engine::Node& house) {
    house.ForEachComponentInChildren<engine::MeshRenderer>(
        [](engine::MeshRenderer& renderer) { renderer.propertyOverrides.SetFloat("_Hue", 0); });
  };
  lives.lamp = [roomForChildren](engine::Node& lamp) {
    lamp.AddComponent<LampLife>();
    roomForChildren(lamp, 1);  // its glow
  };
  const engine::MaterialPtr glowMaterial = rig.art->lampGlow;
  lives.glow = [glowMaterial](engine::Node& glow) {
    if (auto* quad = glow.GetComponent<engine::MeshRenderer>()) quad->materials.assign(1, glowMaterial);
  };
  lives.walker = [](engine::Node& walker) { walker.AddComponent<AmbientLife>(); };
  lives.litter = [](engine::Node& piece) { piece.AddComponent<engine::PhysicalBody>(); };  // spilled
  lives.animal = [](engine::Node& animal) {
    animal.AddComponent<CrossingFacing>();  // crossing the track
    animal.AddComponent<AmbientLife>();     // or walking the pavement
  };
  lives.hazard = [roomForChildren](engine::Node& item) { roomForChildren(item, 1); };  // its ring
  const std::shared_ptr<SaplingGlowStock> stock = pools.saplingGlow;
  lives.sapling = [stock](engine::Node& sapling) {
    // Carried as an item, planted in a pit, or dropped.
    sapling.AddComponent<SaplingBeacon>(stock);
    sapling.AddComponent<PlantGrowth>();
    sapling.AddComponent<FallingSapling>();
  };
  lives.pit = [roomForChildren](engine::Node& pit) {
    roomForChildren(pit, 12);  // its ring of stones, its arrow and its tree
    if (pit.ChildCount() > 0) {
      if (auto* walls = pit.Child(0).GetComponent<engine::MeshRenderer>()) walls->materials.resize(1);
    }
  };
  lives.section = [roomForChildren](engine::Node& section) { roomForChildren(section, 48); };
  lives.arrow = [](engine::Node& arrow) {
    arrow.AddComponent<engine::MeshRenderer>().materials.resize(1);
  };
  return lives;
}

void RunnerWorld::RehearseRoad() {
  pools.roadRehearsed = true;
  if (!rig.art) return;
  BuildRehearsedRoad();
  const FirstLives lives = FirstLivesOnTheRoad();
  StockModels(lives);
  StockVerifiedCourse(lives);
  MakeRoomForFrames();
  // The section's own pieces get no more than the rehearsal left: that is
  // several roads' worth, each piece with its shoulder's hill. So the
  // shoulder stock is only for a stretch that shows more hills than the
  // pool holds.
  pools.StockShoulders(8);
  // And the funnel of each pit the journey's garden waves cut, and the road
  // piece cut for a pit in each lane, into the shared cache.
  size_t pits = 2;
  if (track.layouts) {
    for (const WaveLayout& w : *track.layouts) pits += w.garden ? 1 : 0;
  }
  pools.pitStock.reserve(pools.pitStock.size() + pits);
  for (size_t i = 0; i < pits; ++i) pools.pitStock.push_back(PitMesh());
  for (int32_t lane = 0; lane < track.plan.lanes; ++lane) RoadMesh(RoadWidth(), SectionLength, LaneX(lane));
}

// A road of every kind of stage, built out of sight and handed back at once:
// its pieces and scenery wait in their pools, each as a lived copy. The
// generator and the look are put back as they were.
void RunnerWorld::BuildRehearsedRoad() {
  // A section's own pieces are the same for every kind of stage, so the six
  // kinds' stretches together leave them two roads' worth (the road holds
  // some 44 sections at once); each kind's scenery gets its models' lived
  // copies, and StockModels brings every model up to the most the road
  // shows of it.
  constexpr int32_t Sections = 16;
  const engine::SubtractiveRandom keptRng = track.rng;
  const StageEnvironment keptLook = track.environment;
  const size_t keptChunks = track.chunks.size();
  std::vector<Biome> done;
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    track.environment = StageEnvironment::For(stage);
    if (std::find(done.begin(), done.end(), track.environment.kind) != done.end()) continue;
    done.push_back(track.environment.kind);
    for (int32_t k = 0; k < Sections; ++k) {
      AddChunk(SectionLength * static_cast<float>(k) - motion.travel, SectionLength, -1);
    }
  }
  for (size_t i = keptChunks; i < track.chunks.size(); ++i) {
    if (engine::Node* section = track.chunks[i].obj.Get()) GetScene().RecycleNow(*section);
  }
  track.chunks.resize(keptChunks);
  track.environment = keptLook;
  track.rng = keptRng;
}

// Every model's pool brought up to as many copies as the road and the track
// may hold of it at once: the most seen of one model of its kind over whole
// runs of 200 seeds, and about a fifth more. The road's scenery varies with
// the seed, so the rehearsal alone leaves too few of some; and a pool gets
// a quarter more than the rehearsal left, for a stretch that draws one
// model more often.
void RunnerWorld::StockModels(const FirstLives& lives) {
  engine::Scene& scene = GetScene();
  const ArtLibrary& library = *rig.art;
  const auto reserve = [this](const engine::NodeHandle& model, size_t least,
                              const FirstLife& firstLife = nullptr) {
    StockPool(model, std::max(least, QuarterMore(model)), firstLife);
  };
  const auto reserveEach = [&reserve](const ModelTemplates& list, size_t least,
                                      const FirstLife& firstLife = nullptr) {
    for (const ModelTemplate& model : list) reserve(model, least, firstLife);
  };
  reserveEach(library.litter, 11, lives.litter);      // most seen 7, and 2 a lost run spills
  reserveEach(library.hazards, 8, lives.hazard);      // 6
  reserveEach(library.rocks, 108);                    // 90, the roadside's with the track's
  reserveEach(library.urbanObstacles, 11);            // 9
  reserveEach(library.animals, 24, lives.animal);     // 20
  reserveEach(library.houses, 44, lives.house);       // 37
  reserveEach(library.trees, 66);                     // 55
  reserveEach(library.bushes, 112);                   // 94
  reserveEach(library.scenery, 36);                   // 30
  reserveEach(library.pedestrians, 8, lives.walker);  // 6
  // The launch's obstacle style stands in for every rock on the track.
  reserveEach(library.obstacleStyles, 6);
  if (launch.obstacle >= 1 && static_cast<size_t>(launch.obstacle) < library.obstacleStyles.size()) {
    reserve(library.obstacleStyles[static_cast<size_t>(launch.obstacle)], 108);
  }
  reserve(library.thorn, 9);                           // 7
  const size_t saplings = track.layouts ? SaplingsAtOnce(*track.layouts) : 7;
  reserve(library.sapling, saplings, lives.sapling);
  reserve(library.curb, 104);                          // 88
  reserve(library.grass, 208);                         // 176
  reserve(library.flowers, 208);                       // 176
  reserve(library.streetLamp, 52, lives.lamp);         // 44
  reserve(library.parkLamp, 26, lives.lamp);           // 22
  reserve(library.streetSign, 10);                     // 8
  reserve(library.cityBin, 6);                         // 5
  reserve(library.bird, 8, lives.walker);              // 6
  reserve(pools.sectionTemplates.lampGlow, 52, lives.glow);  // 44: a lamp lights its glow once it runs
  reserve(pools.sectionTemplates.pit, 6, lives.pit);         // 4: the rehearsal cuts no pits
  if (const engine::Node* section = pools.sectionTemplates.section.Get()) {
    scene.ReservePool(*section, 0, lives.section);  // the rehearsal's, with room enough
  }
  PitArrowTemplate();
  reserve(pools.pitArrow, 6, lives.arrow);  // 4
  if (track.plan.number <= 2) {             // only the early stages mark forbidden items
    DangerRingTemplate();
    reserve(pools.dangerRing, 14);  // 11
  }
  pools.saplingGlow->Stock(library.sapling.Get(), saplings);
}

// What a frame would otherwise make the first time it needs it: shared
// meshes, and room in lists that grow with what the road holds.
void RunnerWorld::MakeRoomForFrames() {
  engine::Scene& scene = GetScene();
  PitGuide::Arrow();
  track.items.reserve(64);  // the most seen at once is under 30
  if (const engine::Node* glow = pools.sectionTemplates.lampGlow.Get()) {  // a glow's point light
    engine::ComponentList<engine::Light>& lights = scene.Registry().lights;
    lights.Reserve(lights.size() + scene.PooledCount(*glow));
  }
  // The bodies of the litter a lost run spills, and the source of their
  // flight's jitter, made where it is first asked for.
  scene.Registry().bodies.Reserve(scene.Registry().bodies.size() + MaxSpilledLitter);
  scene.ReserveFrameSystems(engine::FramePhase::Bodies, 2 * MaxSpilledLitter);
  engine::GeneralRandom();
}

}  // namespace qor

// The road under the runner: a chain of 6-unit sections kept from a little
// behind the runner to 170 units ahead. A section takes the look and ground
// of the stage at its own distance, and carries a planting pit where a
// garden wave of the journey lies.

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float SectionLength = 6;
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
        environment_(world.environment),
        road_(library.road),
        soil_(library.soil) {}
  ~SectionLook() {
    world_.environment = environment_;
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
  for (const WaveLayout& w : *layouts) {
    if (w.garden && std::fabs(w.distance - roadAt) < PitMatch) {
      pitLane = w.pit;
      break;
    }
  }

  // 2-5. The section, built in its own stage's look and ground; the world's
  // look and the catalogue's ground come back even if the build fails.
  const int32_t stage = StageAt(roadAt);
  ArtLibrary& library = *art;
  {
    const SectionLook kept(*this, library);
    environment = StageEnvironment::For(stage);
    const std::array<engine::MaterialPtr, 2> ground = GroundAt(roadAt, stage);
    library.road = ground[0];
    library.soil = ground[1];
    AddChunk(roadAt - travel, SectionLength, pitLane);
  }

  // 6. The pit as a track item, with its arrow hidden until a sapling is carried.
  if (pitLane >= 0) {
    engine::Node* pit = chunks.back().obj->FindChild("Pit");
    if (pit) {
      engine::Node& arrow = GetScene().Acquire(PitArrowTemplate(), pit);
      arrow.GetComponent<PitGuide>()->material = library.plantingGuide;
      arrow.SetActive(false);
      Item item;
      item.root = pit;
      item.guide = &arrow;
      item.kind = Kind::Pit;
      item.radius = PitRadius;
      items.push_back(item);
      IdentifyVerifiedPit(items.back(), roadAt);
    }
  }
  roadAt += SectionLength;
}

const engine::Node& RunnerWorld::PitArrowTemplate() {
  if (!pitArrow.IsLive()) {
    engine::Node& arrow = GetScene().CreateTemplate("Plant here arrow");
    arrow.AddComponent<PitGuide>();
    pitArrow = &arrow;
  }
  return *pitArrow;
}

std::array<engine::MaterialPtr, 2> RunnerWorld::GroundAt(float distance, int32_t stage) {
  const auto own = static_cast<size_t>(stage - 1);
  if (stage == 1 || distance >= stageEnds.at(own - 1) + GroundBlendLength) {
    return {roads.at(own), soils.at(own)};
  }
  if (const auto found = blendedGround.find(stage); found != blendedGround.end()) {
    return found->second;
  }
  return blendedGround[stage] = BlendedGround(stage);
}

std::array<engine::MaterialPtr, 2> RunnerWorld::BlendedGround(int32_t stage) const {
  // The shader ramps from the main colour (the previous stage's) to
  // "_BlendColor" (this stage's) from "_BlendStart" over "_BlendLength".
  const auto own = static_cast<size_t>(stage - 1);
  std::array<engine::MaterialPtr, 2> pair;
  const std::array<const std::array<engine::MaterialPtr, 10>*, 2> sources = {&roads, &soils};
  for (size_t i = 0; i < 2; ++i) {
    const std::array<engine::MaterialPtr, 10>& list = *sources[i];
    if (!list.at(own)) continue;
    pair[i] = list[own]->Copy();
    if (list.at(own - 1)) pair[i]->SetMainColor(list[own - 1]->MainColor());
    pair[i]->SetColor("_BlendColor", list[own]->MainColor());
    pair[i]->SetFloat("_BlendStart", stageEnds.at(own - 1));
    pair[i]->SetFloat("_BlendLength", GroundBlendLength);
  }
  return pair;
}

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
  const engine::MaterialPtr glowMaterial = art->lampGlow;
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
  const std::shared_ptr<SaplingGlowStock> stock = saplingGlow;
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
  roadRehearsed = true;
  if (!art) return;
  // Somewhat more than the road holds at once, so that the draws of a
  // stretch rarely ask a pool for more than it has.
  constexpr int32_t Sections = 40;
  const engine::SubtractiveRandom keptRng = rng;
  const StageEnvironment keptLook = environment;
  const size_t keptChunks = chunks.size();
  std::vector<Biome> done;
  for (int32_t stage = 1; stage <= 10; ++stage) {
    environment = StageEnvironment::For(stage);
    if (std::find(done.begin(), done.end(), environment.kind) != done.end()) continue;
    done.push_back(environment.kind);
    for (int32_t k = 0; k < Sections; ++k) {
      AddChunk(SectionLength * static_cast<float>(k) - travel, SectionLength, -1);
    }
  }
  for (size_t i = keptChunks; i < chunks.size(); ++i) {
    if (engine::Node* section = chunks[i].obj.Get()) GetScene().RecycleNow(*section);
  }
  chunks.resize(keptChunks);
  environment = keptLook;
  rng = keptRng;

  // Then every model's pool is brought up to as many copies as the road and
  // the track may hold of it at once: the most seen of one model of its
  // kind over whole runs of 200 seeds, and about a fifth more. The road's
  // scenery varies with the seed, so the rehearsal alone leaves too few of
  // some; and a pool gets a quarter more than the rehearsal left, for a
  // stretch that draws one model more often.
  engine::Scene& scene = GetScene();
  const ArtLibrary& library = *art;
  const auto reserve = [this](const engine::NodeHandle& model, size_t least,
                              const FirstLife& firstLife = nullptr) {
    StockPool(model, std::max(least, QuarterMore(model)), firstLife);
  };
  const auto reserveEach = [&reserve](const ModelTemplates& list, size_t least,
                                      const FirstLife& firstLife = nullptr) {
    for (const ModelTemplate& model : list) reserve(model, least, firstLife);
  };
  const FirstLives lives = FirstLivesOnTheRoad();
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
  reserve(library.thorn, 9);                             // 7
  reserve(library.sapling, 7, lives.sapling);            // 5
  reserve(library.curb, 104);                            // 88
  reserve(library.grass, 208);                           // 176
  reserve(library.flowers, 208);                         // 176
  reserve(library.streetLamp, 52, lives.lamp);           // 44
  reserve(library.parkLamp, 26, lives.lamp);             // 22
  reserve(library.streetSign, 10);                       // 8
  reserve(library.cityBin, 6);                           // 5
  reserve(library.bird, 8, lives.walker);                // 6
  reserve(sectionTemplates.lampGlow, 52, lives.glow);    // 44: a lamp lights its glow once it runs
  reserve(sectionTemplates.pit, 6, lives.pit);           // 4: the rehearsal cuts no pits
  if (const engine::Node* section = sectionTemplates.section.Get()) {
    scene.ReservePool(*section, 0, lives.section);  // the rehearsal's, with room enough
  }
  PitGuide::Arrow();  // the shared meshes a first pit and sapling would make
  items.reserve(64);  // the most seen at once is under 30
  // The bodies of the litter a lost run spills, and the source of their
  // flight's jitter, made where it is first asked for.
  scene.Registry().bodies.Reserve(scene.Registry().bodies.size() + MaxSpilledLitter);
  scene.ReserveFrameSystems(engine::FramePhase::Bodies, 2 * MaxSpilledLitter);
  engine::GeneralRandom();
  if (const engine::Node* glow = sectionTemplates.lampGlow.Get()) {  // a glow's point light
    engine::ComponentList<engine::Light>& lights = scene.Registry().lights;
    lights.Reserve(lights.size() + scene.PooledCount(*glow));
  }
  saplingGlow->Stock(library.sapling.Get(), 7);
  PitArrowTemplate();
  reserve(pitArrow, 6, lives.arrow);                     // 4
  if (plan.number <= 2) {  // only the early stages mark forbidden items
    DangerRingTemplate();
    reserve(dangerRing, 14);                             // 11
  }
  StockVerifiedCourse(lives);
  // The section's own pieces get no more than the rehearsal left: that is
  // several roads' worth, and a piece a section built carries its shoulder's
  // hill and its gained components' storage, which a copy ReservePool makes
  // lacks (its first life would allocate them). So the shoulder stock is only
  // for a stretch that shows more hills than the pool holds.
  StockShoulders(8);

  // And the funnel of each pit the journey's garden waves cut.
  size_t pits = 2;
  if (layouts) {
    for (const WaveLayout& w : *layouts) pits += w.garden ? 1 : 0;
  }
  pitStock.reserve(pitStock.size() + pits);
  for (size_t i = 0; i < pits; ++i) pitStock.push_back(PitMesh());
  // And the road piece cut for a pit in each lane, into the shared cache.
  for (int32_t lane = 0; lane < plan.lanes; ++lane) RoadMesh(RoadWidth(), SectionLength, LaneX(lane));
}

// A distance exactly at a stage's end belongs to the next stage.
int32_t RunnerWorld::StageAt(float distance) const {
  for (int32_t i = 1; i <= 9; ++i) {
    if (distance < stageEnds[static_cast<size_t>(i - 1)]) return i;
  }
  return 10;
}

}  // namespace qor

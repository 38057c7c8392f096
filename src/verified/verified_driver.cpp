// The verified run driver. Each step feeds the player's lane and jump request
// to the simulation, records them into the replay, turns the items it touched
// into the usual collision effects and copies its outcome into the rule
// state; each frame then draws the world between the last two simulation
// states so that it moves smoothly at any frame rate.

#include "verified/verified_driver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "course/lane_geometry.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "launch/messages.h"
#include "track/track_distances.h"
#include "world/contact_geometry.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float StepSeconds = 1.0f / 30;  // 0.033333335
constexpr int32_t TickLimit = 35999;      // a run lasts at most one step more
constexpr float PitMatch = 0.01f;         // how near a pit's course z lies to its section centre
constexpr size_t IndexedHits = 8;         // above this many touches a step indexes the items

float Units(int32_t thousandths) {
  return static_cast<float>(thousandths) / 1000.0f;
}

// The course record an id names. Ids are indices; a bad one is an index error.
const VerifiedItem& CourseItem(const VerifiedCourse& course, int32_t id) {
  if (id < 0) throw std::out_of_range("verified item id " + std::to_string(id));
  return course.items.at(static_cast<size_t>(id));
}

// The model shown for item `id` out of a catalogue list, cycling through it.
// The remainder keeps the id's sign, so a negative id is an index error.
const ModelTemplate& ModelFor(const ModelTemplates& models, int32_t id) {
  if (models.empty()) throw std::out_of_range("no models for verified item");
  const int32_t index = id % static_cast<int32_t>(models.size());
  if (index < 0) throw std::out_of_range("verified item id " + std::to_string(id));
  return models.at(static_cast<size_t>(index));
}

}  // namespace

void VerifiedDriver::Init(RunnerWorld& world) {
  const GameLaunch& launch = world.launch;
  if (!launch.Verified()) return;  // any other course version plays an ordinary run
  sim.emplace(launch.course, launch.shield, launch.jump);
  // The simulation decides everything and no rule reads a pose, so a scene
  // nobody draws needs no picture made.
  engine::Scene& scene = world.GetScene();
  if (!scene.Drawn()) scene.SetPresentationSkipped(true);
}

namespace {

// The rendered waves of the course. Of their fields the world reads only
// the distance (any value is a place on the road), whether the wave is a
// garden, and its pit lane, which the road cuts into a section: a lane
// outside the road would stop the road being built, so such a wave shows
// no pit (the simulation never reads waves; the course's pit items still
// count there). One log line names the first such wave.
std::vector<WaveLayout> VerifiedWaveLayouts(const VerifiedCourse& course) {
  std::vector<WaveLayout> waves;
  waves.reserve(course.waves.size());
  size_t badPits = 0;
  std::string firstBad;
  for (size_t i = 0; i < course.waves.size(); ++i) {
    const VerifiedWave& w = course.waves[i];
    WaveLayout layout;
    layout.stage = w.stage;
    layout.distance = Units(w.distance);
    layout.safe = w.safe;
    layout.pit = w.pit;
    layout.garden = w.garden;
    layout.mandatory = w.mandatory;
    if (w.pit < -1 || w.pit > 3) {
      if (badPits++ == 0) {
        firstBad = "waves[" + std::to_string(i) + "].pit is " + std::to_string(w.pit);
      }
      layout.pit = -1;
      layout.garden = false;
    }
    waves.push_back(layout);
  }
  if (badPits > 0) {
    engine::LogWarning("verified course: " + firstBad + ", expected -1..3; " +
                       std::to_string(badPits) + " wave(s) with such a pit lane show no pit");
  }
  return waves;
}

}  // namespace

void VerifiedDriver::BuildJourney(RunnerWorld& world) {
  const VerifiedCourse& course = sim->Course();
  std::vector<WaveLayout> waves = VerifiedWaveLayouts(course);
  for (size_t index = 0; index < world.track.stageEnds.size(); ++index) {
    world.track.stageEnds[index] = Units(course.ends.at(index));  // fewer than ten ends: an index error
  }
  world.TintStageGround();
  world.track.layouts = std::move(waves);
  shown.Reset(course.items.size());
  hits.reserve(64);
  // A run records at most one input a step; the room is only claimed, not
  // touched, so a short run pays nothing for it.
  replay.inputs.reserve(TickLimit + 2);
  ReserveReplayMessage(TickLimit + 2, world.launch.runId);
  // The course brings its own litter: nothing is planned.
  world.track.pickups.clear();
  world.track.pickupIndex = 0;
}

namespace {

// The most of `zs` (sorted) that lie within one stretch of road an item
// lives on: from where it comes on ahead to where it goes behind.
size_t MostAtOnce(const std::vector<float>& zs) {
  constexpr float Lifetime = WavesAhead - ItemDropDepth + 1;  // a frame's step of slack
  size_t most = 0;
  size_t first = 0;
  for (size_t last = 0; last < zs.size(); ++last) {
    while (zs[last] - zs[first] > Lifetime) ++first;
    most = std::max(most, last - first + 1);
  }
  return most;
}

}  // namespace

void RunnerWorld::StockVerifiedCourse(const FirstLives& lives) {
  if (!verified || !rig.art) return;
  const VerifiedCourse& course = verified.sim->Course();
  const ArtLibrary& library = *rig.art;
  // The course places of the items each model shows, as SpawnVerifiedItems
  // chooses it. A rock, an animal and a forbidden item's ring may show as
  // one of several models, so each of those gets its kind's whole count.
  struct Shown {
    std::vector<float> zs;
    const FirstLife* life = nullptr;
    bool roadside = false;  // shown by the roadside's scenery too, whose stock stays
  };
  std::map<const engine::Node*, Shown> shown;
  std::vector<float> all, rocks, animals, forbidden;
  const auto show = [&shown](const ModelTemplate& model, float z, const FirstLife* life,
                             bool roadside) {
    Shown& entry = shown[model.Get()];
    entry.zs.push_back(z);
    entry.life = life;
    entry.roadside = roadside;
  };
  for (const VerifiedItem& r : course.items) {
    if (r.kind == static_cast<int32_t>(Kind::Pit)) continue;  // the road's own
    if (r.id < 0) continue;  // a faulty course's: it shows no model
    const float z = Units(r.z);
    all.push_back(z);
    switch (r.kind) {
      case static_cast<int32_t>(Kind::Litter):
        if (!library.litter.empty()) show(ModelFor(library.litter, r.id), z, &lives.litter, false);
        break;
      case static_cast<int32_t>(Kind::Forbidden):
        if (!library.hazards.empty()) show(ModelFor(library.hazards, r.id), z, &lives.hazard, false);
        forbidden.push_back(z);
        break;
      case static_cast<int32_t>(Kind::Sapling):
        show(library.sapling, z, &lives.sapling, false);
        break;
      case static_cast<int32_t>(Kind::Animal):
        animals.push_back(z);
        break;
      default:
        if (!library.rocks.empty()) show(ModelFor(library.rocks, r.id), z, nullptr, true);
        rocks.push_back(z);
        break;
    }
  }
  const auto most = [](std::vector<float>& zs) {
    std::sort(zs.begin(), zs.end());
    return MostAtOnce(zs);
  };
  for (auto& [model, entry] : shown) {
    const size_t atOnce = most(entry.zs) + (entry.roadside ? QuarterMore(model) : 0);
    StockPool(model, atOnce, entry.life != nullptr ? *entry.life : FirstLife());
  }
  const size_t rocksAtOnce = most(rocks);
  for (const ModelTemplate& model : library.urbanObstacles) StockPool(model, rocksAtOnce);
  for (const ModelTemplate& model : library.obstacleStyles) StockPool(model, rocksAtOnce);
  StockPool(library.thorn, rocksAtOnce);
  const size_t animalsAtOnce = most(animals);
  for (const ModelTemplate& model : library.animals) StockPool(model, animalsAtOnce, lives.animal);
  if (pools.dangerRing.IsLive()) StockPool(pools.dangerRing, most(forbidden));
  track.items.reserve(most(all) + 16);  // and the road's pits
}

void VerifiedDriver::IdentifyPit(Item& item, float at) {
  if (!sim) return;
  for (const VerifiedItem& r : sim->Course().items) {
    if (r.kind != static_cast<int32_t>(Kind::Pit)) continue;
    if (std::fabs(Units(r.z) - at) > PitMatch) continue;
    item.verifiedId = r.id;
    shown.insert_or_assign(r.id, item);
    return;
  }
}

void VerifiedDriver::SpawnItems(RunnerWorld& world) {
  if (!sim) return;
  const VerifiedCourse& course = sim->Course();
  const ArtLibrary& library = *world.rig.art;
  const StagePlan kept = world.track.plan;
  while (static_cast<size_t>(nextSpawn) < course.items.size()) {
    const VerifiedItem& r = course.items[static_cast<size_t>(nextSpawn)];
    if (!(Units(r.z) - world.motion.travel < WavesAhead)) break;
    ++nextSpawn;
    if (r.kind == static_cast<int32_t>(Kind::Pit)) continue;  // the road cuts pits
    world.track.plan = StagePlan::For(r.stage);  // the object takes its own stage's look and speed
    const float z = Units(r.z) - renderTravel;
    const glm::vec3 position(LaneX(r.lane), 0.025f, z);
    const float radius = Units(r.radius);
    switch (r.kind) {
      case static_cast<int32_t>(Kind::Litter):
        world.SpawnItem(ModelFor(library.litter, r.id), Kind::Litter, position, radius);
        break;
      case static_cast<int32_t>(Kind::Forbidden):
        world.SpawnItem(ModelFor(library.hazards, r.id), Kind::Forbidden, position, radius);
        break;
      case static_cast<int32_t>(Kind::Sapling):
        world.SpawnItem(library.sapling, Kind::Sapling, position, radius);
        break;
      case static_cast<int32_t>(Kind::Animal):
        world.SpawnAnimal(r.lane, z);
        break;
      default:
        // Kind 2, and any value outside the known kinds, shows as a rock.
        world.SpawnItem(ModelFor(library.rocks, r.id), Kind::Rock, position, radius);
        break;
    }
    world.track.items.back().verifiedId = r.id;
    shown.insert_or_assign(r.id, world.track.items.back());
  }
  world.track.plan = kept;
}

void VerifiedDriver::SendReplay(RunnerWorld& world, bool final) {
  if (!sim || replaySent) return;
  replaySent = final;
  replay.ticks = sim->State().tick;
  // Written from the replay itself: a copy of its inputs would allocate.
  SendReplayMessage(replay, world.launch.runId);
}

void VerifiedDriver::Advance(RunnerWorld& world, float dt) {
  // A start-up that failed before the journey was built leaves nothing to drive.
  if (!world.rig.run.IsLive() || !world.track.layouts) return;
  RunSession& session = *world.rig.run;
  if (world.flow.paused || session.Ended()) {
    world.HudTick();
    return;
  }
  if (world.CountingDown(dt)) return;  // no step in the frame in which the countdown ends

  world.InputStep();
  accumulator += dt;
  SpawnItems(world);
  while (accumulator >= StepSeconds && !sim->State().ended) {
    Step(world);
    if (sim->State().tick > TickLimit && !sim->State().ended) {
      SendReplay(world, true);
      session.Lose();
      break;
    }
  }
  PlaceWorld(world, dt);
}

void VerifiedDriver::Step(RunnerWorld& world) {
  VerifiedRun& model = *sim;
  RunSession& session = *world.rig.run;
  const int32_t lane = world.motion.targetLane;
  const bool jump = jumpAsked;
  jumpAsked = false;
  accumulator -= StepSeconds;
  if (lane != lastLane || jump) {
    replay.inputs.push_back(VerifiedInput{model.State().tick + 1, lane, jump});
    lastLane = lane;
  }

  previousTravel = Units(model.State().travel);
  previousX = Units(model.State().x);
  const bool carriedBefore = model.State().hasSapling;
  const int32_t jumpsBefore = model.State().jumps;
  hits = model.Step(lane, jump);  // copied: the simulation reuses its list
  const VerifiedState& state = model.State();
  world.motion.elapsed += StepSeconds;
  world.motion.travel = Units(state.travel);

  if (state.jumps < jumpsBefore) world.ShowJump();
  // The host gets the replay before the rule state takes the new stage or ends.
  if (state.ended || state.completed > session.Stage() - 1) SendReplay(world, state.ended);

  // The simulation stops at the item it fails at, so that is the last one
  // touched; a step that won the run failed at nothing.
  const bool failed = state.ended && !state.Won() && !hits.empty();
  failure = failed ? hits.back() : -1;
  bool pitHit = false;
  // The live entry of a touched item keeps the contact too, so a pit's
  // guide goes out. A step touches an item or two, found by walking the
  // list; a crowd touched at once is found through one index of the list.
  std::vector<Item>& items = world.track.items;
  std::unordered_map<int32_t, size_t> liveEntries;
  if (hits.size() > IndexedHits) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].verifiedId >= 0) liveEntries.insert_or_assign(items[i].verifiedId, i);
    }
  }
  const auto liveEntry = [&](int32_t id) -> Item* {
    if (hits.size() > IndexedHits) {
      const auto found = liveEntries.find(id);
      return found != liveEntries.end() ? &items[found->second] : nullptr;
    }
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i].verifiedId == id) return &items[i];
    }
    return nullptr;
  };
  for (const int32_t id : hits) {
    Item* found = shown.Find(id);
    if (found == nullptr || !found->root.IsLive()) continue;
    if (found->kind == Kind::Pit) pitHit = true;
    Item* entry = found;
    if (Item* live = liveEntry(id); live != nullptr && live->root == found->root) {
      entry = live;
    }
    world.Hit(*entry);
    found->used = true;
  }
  if (carriedBefore && !state.hasSapling && !pitHit) world.DropSapling();

  session.ApplyVerified(model);
  world.rig.carried->SetActive(state.hasSapling && !state.ended);
  world.track.plan = StagePlan::For(state.stage);
  world.track.stageEnd = world.track.stageEnds.at(static_cast<size_t>(state.stage - 1));
  while (world.track.roadAt - world.motion.travel < RoadAhead)
    world.SpawnRoad();
  SpawnItems(world);
}

// The items, from the last to the first: gone ones leave the list, course
// items take their course place at the rendered travel, and what has fallen
// behind goes back to its pool. An item gone lets go of its node at once, so the
// list is closed up once, after the walk, over the items with no node: many
// items leaving in one frame cost no more than as many staying.
void VerifiedDriver::PlaceItems(RunnerWorld& world) {
  const VerifiedCourse& course = sim->Course();
  std::vector<Item>& items = world.track.items;
  for (size_t i = items.size(); i-- > 0;) {
    Item& item = items[i];
    engine::Node* node = item.root.Get();
    if (!node) continue;
    if (item.kind == Kind::Pit) continue;  // it moves with its section
    glm::vec3 at = node->Position();
    if (item.verifiedId >= 0) {
      const VerifiedItem& r = CourseItem(course, item.verifiedId);
      at.z = Units(r.z) - renderTravel;
      if (item.kind == Kind::Animal) {
        at.x = contact::CrossingX(LaneX(r.lane), static_cast<float>(r.direction), at.z,
                                  StagePlan::For(r.stage).speed);
      }
      node->SetPosition(at);
    }
    if (at.z < ItemDropDepth) {
      node->Recycle();  // back to its pool
      item.root = {};
    }
  }
  std::erase_if(items, [](const Item& item) { return !item.root.IsLive(); });
}

void VerifiedDriver::PlaceWorld(RunnerWorld& world, float dt) {
  const VerifiedState& state = sim->State();

  const float alpha = std::clamp(accumulator * 30, 0.0f, 1.0f);
  renderTravel = previousTravel + (Units(state.travel) - previousTravel) * alpha;

  engine::Node& root = *world.rig.runner;
  const float x = previousX + alpha * (Units(state.x) - previousX);
  const bool jumping = state.jumpIndex >= 0;
  const float height =
      jumping
          ? Units(VerifiedRun::JumpHeights.at(static_cast<size_t>(std::min(25, state.jumpIndex))))
          : 0.0f;
  root.SetPlacement(glm::vec3(x, height, root.Position().z), glm::quat(1, 0, 0, 0));
  world.motion.jumpHeight = height;
  world.motion.jumpClock = jumping ? JumpSeconds : 0.0f;

  for (const Chunk& chunk : world.track.chunks) {
    if (engine::Node* section = chunk.obj.Get()) {
      const glm::vec3 at = section->Position();
      section->SetPosition(glm::vec3(at.x, at.y, chunk.worldCenter - renderTravel));
    }
  }

  PlaceItems(world);

  world.DropChunksBehind();

  world.GetScene().Render().SetGlobalFloat("_QorTravel", renderTravel);
  world.PaceRunner();
  world.rig.bag->SetLocalRotation(
      BagSway(world.motion.elapsed, StepLean(Units(state.x) - previousX)));
  world.FollowWithCamera(dt, false);  // the simulation's runner shakes nothing

  world.RefreshGuides();
  world.UpdateFog();
  world.BlendEnvironment(dt);
  world.HudTick();
}

}  // namespace qor

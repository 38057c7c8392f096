// Putting track items into the world: litter, forbidden items, rocks and
// saplings from their templates, crossing animals on their path, and the
// arrows that show a carried sapling its pit. While items spawn, `plan` is the
// plan of the stage they belong to.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "course/lane_geometry.h"
#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "track/crossing_facing.h"
#include "track/sapling_beacon.h"
#include "track/track_meshes.h"
#include "world/contact_geometry.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);
constexpr float AnimalRadius = 0.48f;
constexpr float AnimalHeight = 0.02f;
constexpr float DangerRingHeight = 0.005f;
constexpr float GuideNearest = -0.8f;  // a pit's arrow shows while its z lies in between
constexpr float GuideFarthest = 65;

// Whether the node's name holds `part` (in lower case), in any case; read
// in place, as it is asked at every forbidden item's spawn.
bool NameContains(const Node& node, std::string_view part) {
  const auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  const std::string& name = node.Name();
  return std::search(name.begin(), name.end(), part.begin(), part.end(),
                     [&lower](char a, char b) { return lower(a) == b; }) != name.end();
}

}  // namespace

// Rocks may become an urban obstacle, the launch's obstacle style, or now and
// then a thorn bush; the draws come from the world's generator.
ModelTemplate RunnerWorld::RockTemplate(const ModelTemplate& model) {
  const ArtLibrary& library = *rig.art;
  ModelTemplate chosen = model;
  const bool urban = launch.obstacle == 0 &&
                     StageEnvironment::For(track.plan.number).kind == Biome::City &&
                     !library.urbanObstacles.empty();
  if (launch.obstacle >= 1 &&
      static_cast<size_t>(launch.obstacle) < library.obstacleStyles.size()) {
    chosen = library.obstacleStyles[static_cast<size_t>(launch.obstacle)];
  }
  if (urban) {
    return library.urbanObstacles[static_cast<size_t>(
        track.rng.Next(static_cast<int32_t>(library.urbanObstacles.size())))];
  }
  if (library.thorn.IsLive() && track.rng.Next(5) == 0) return library.thorn;
  return chosen;
}

const engine::Node& RunnerWorld::DangerRingTemplate() {
  if (!pools.dangerRing.IsLive()) {
    // The ring in the danger look: every copy is handed out as it stands.
    Node& ring = GetScene().CreateTemplate("Danger footprint");
    ring.AddComponent<engine::MeshRenderer>(WarningMesh(), rig.art->danger);
    pools.dangerRing = &ring;
  }
  return *pools.dangerRing;
}

void RunnerWorld::SpawnItem(const ModelTemplate& model, Kind kind, const glm::vec3& pos,
                            float radius) {
  const ModelTemplate source = kind == Kind::Rock ? RockTemplate(model) : model;
  Node& instance = GetScene().Acquire(*source);
  instance.SetPosition(pos);

  switch (kind) {
    case Kind::Litter:
      instance.RotateLocal(engine::AngleAxis(static_cast<float>(track.rng.Next(360)), Up));
      break;
    case Kind::Sapling:
      instance.AddComponent<SaplingBeacon>(pools.saplingGlow);
      break;
    case Kind::Forbidden: {
      // The early stages mark forbidden items with a ring on the ground.
      if (track.plan.number <= 2) {
        Node& ring = GetScene().Acquire(DangerRingTemplate(), &instance);
        ring.SetLocalScale(glm::vec3(1 / instance.LocalScale().x));
        ring.SetPlacement(glm::vec3(pos.x, DangerRingHeight, pos.z), glm::quat(1, 0, 0, 0));
      }
      if (NameContains(*model, "pistol")) instance.RotateLocal(engine::AngleAxis(-65, Up));
      break;
    }
    case Kind::Rock:
    case Kind::Pit:
    case Kind::Animal:
      break;
  }

  Item item;
  item.root = &instance;
  item.kind = kind;
  item.radius = radius;
  track.items.push_back(item);
}

void RunnerWorld::SpawnAnimal(int32_t lane, float z) {
  const ModelTemplates& animals = rig.art->animals;
  size_t choice = 2;
  switch (StageEnvironment::For(track.plan.number).kind) {
    case Biome::City:
    case Biome::Park:
      choice = static_cast<size_t>(track.rng.Next(2));
      break;
    case Biome::Beach:
      choice = 0;
      break;
    case Biome::Meadow:
    case Biome::River:
    case Biome::Mountain:
      choice = 2;
      break;
  }
  const auto direction = static_cast<float>(CrossingDirection(lane));
  const float laneX = LaneX(lane);
  Node& instance = GetScene().Acquire(
      *animals.at(choice),
      glm::vec3(contact::CrossingX(laneX, direction, z, track.plan.speed), AnimalHeight, z),
      engine::LookRotation(glm::vec3(direction, 0, 0), Up));
  instance.AddComponent<CrossingFacing>().direction = direction;

  Item item;
  item.root = &instance;
  item.kind = Kind::Animal;
  item.radius = AnimalRadius;
  item.crossingX = laneX;
  item.crossingSpeed = track.plan.speed;
  item.direction = direction;
  item.anim = instance.GetComponentInChildren<engine::Animator>();
  track.items.push_back(item);
}

void RunnerWorld::RefreshGuides() {
  const bool carrying = rig.run->HasSapling() && !rig.run->Ended();
  for (const Item& item : track.items) {
    Node* guide = item.guide.Get();
    const Node* root = item.root.Get();
    if (!guide || !root) continue;
    const float z = root->Position().z;
    guide->SetActive(carrying && !item.used && z > GuideNearest && z < GuideFarthest);
  }
}

}  // namespace qor

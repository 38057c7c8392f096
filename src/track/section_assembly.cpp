// Building one road section: the road with its pit, the ground, scenery,
// furniture and figures of both roadsides, and the lane stripes. Every random
// choice is drawn from the world's generator in one fixed order, so the same
// generator state rebuilds the same section; the helpers below are called in
// that order and each one draws only what its own element needs. A template
// the catalogue lacks is left out of the section rather than stopping it. A
// bare section (in an unseen world, RunFlow::unseen) makes the same draws and builds
// only its root and its pit.

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/components/light.h"
#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "track/ambient_life.h"
#include "track/lamp_life.h"
#include "track/owned_mesh.h"
#include "track/track_meshes.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);
constexpr float Pi = 3.14159265f;
constexpr float RootHeight = -0.035f;  // sinks the section so items stand just above it
constexpr float RoadMargin = 0.65f;    // road width beyond the lanes themselves
constexpr int32_t PitStones = 9;
constexpr float SectionSpacing = 6;  // sections are centred on multiples of this
// Far beyond any section the road streams; it keeps the stripe loop bounded.
constexpr float MaxSectionLength = 1000;
// Section numbers stay where a float still tells neighbouring sections apart.
constexpr float MaxSectionNumber = 16777216;  // 2^24

// A catalogue entry, or null when the list is shorter or the entry is
// missing: a scene without some piece of scenery shows none there.
const Node* Entry(const ModelTemplates& list, int64_t index) {
  if (index < 0 || static_cast<uint64_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].Get();
}

// The entry at `index` wrapped into the list's length; null for an empty list.
const Node* Wrapped(const ModelTemplates& list, int64_t index) {
  if (list.empty()) return nullptr;
  return Entry(list, index % static_cast<int64_t>(list.size()));
}

// The templates of what a section builds itself, made in the world's scene
// the first time a section is built.
const TrackPools::SectionTemplates& SectionParts(RunnerWorld& world) {
  TrackPools::SectionTemplates& parts = world.pools.sectionTemplates;
  engine::Scene& scene = world.GetScene();
  const auto withRenderer = [&scene](const char* name) -> Node& {
    Node& part = scene.CreateTemplate(name);
    part.AddComponent<engine::MeshRenderer>();
    return part;
  };
  if (!parts.section.IsLive()) parts.section = &scene.CreateTemplate("Track section");
  if (!parts.road.IsLive()) parts.road = &withRenderer("Road");
  if (!parts.surface.IsLive()) parts.surface = &withRenderer("Surface");
  if (!parts.pit.IsLive()) {
    Node& pit = scene.CreateTemplate("Pit");
    scene.CreateNode("Earth walls", &pit).AddComponent<engine::MeshRenderer>();
    parts.pit = &pit;
  }
  if (!parts.lampGlow.IsLive()) {
    Node& glow = withRenderer("Warm lamp glow");
    glow.AddComponent<engine::Light>(engine::LightType::Point);
    parts.lampGlow = &glow;
  }
  if (!parts.shoulder.IsLive()) {
    Node& shoulder = withRenderer("Natural shoulder");
    shoulder.AddComponent<OwnedMesh>();
    parts.shoulder = &shoulder;
  }
  return parts;
}

// Gives a part's renderer what a new renderer made with this mesh and
// material would have.
void Show(Node& part, engine::MeshPtr mesh, const engine::MaterialPtr& material) {
  auto& renderer = *part.GetComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  if (material) renderer.materials.assign(1, material);
}

// The main scenery item of one roadside: what, how far out, how much larger.
struct MainItem {
  const Node* model = nullptr;  // null: this side shows none
  float distance = 0;           // x distance from the road's centre line
  float scale = 1;              // factor on the template's own scale
};

class SectionBuilder {
 public:
  SectionBuilder(RunnerWorld& world, Node& root, float center, float length, float width)
      : world_(world),
        library_(*world.rig.art),
        parts_(SectionParts(world)),
        scene_(root.GetScene()),
        root_(root),
        biome_(world.track.environment.kind),
        length_(length),
        width_(width),
        h_(width * 0.5f),
        worldCenter_(world.motion.travel + center),
        bare_(world.flow.unseen) {
    const float number = std::nearbyint(worldCenter_ / SectionSpacing);
    if (!(std::abs(number) <= MaxSectionNumber)) {
      throw std::out_of_range("AddChunk: section number " + std::to_string(number) +
                              " is beyond the road's reach");
    }
    k_ = static_cast<int32_t>(number);
    bigK_ = k_ < 0 ? -k_ : k_;
  }

  void Road(float holeX) {
    if (bare_) return;
    Node& road = scene_.Acquire(*parts_.road, &root_);
    Show(road, RoadMesh(width_, length_, holeX), library_.road);
  }

  // Earth walls and a ring of stones; no draws, so a pit never shifts the
  // scenery's randomness.
  void Pit(float holeX) {
    Node& pit = scene_.Acquire(*parts_.pit, &root_);
    pit.SetLocalPosition(glm::vec3(holeX, 0, 0));
    if (bare_) return;  // the pit item stands on the node alone
    // The earth walls, in a funnel of their own made at start-up.
    engine::MeshPtr walls;
    if (!world_.pools.pitStock.empty()) {
      walls = std::move(world_.pools.pitStock.back());
      world_.pools.pitStock.pop_back();
    } else {
      walls = PitMesh();
    }
    Show(pit.Child(0), std::move(walls), library_.pitEarth);

    for (int32_t i = 0; i < PitStones; ++i) {
      const Node* model = Wrapped(library_.rocks, i);
      if (model == nullptr) continue;
      const float theta = static_cast<float>(i) * Pi * 2 / static_cast<float>(PitStones);
      Node& stone = scene_.Acquire(*model, &pit);
      stone.SetLocalPosition(glm::vec3(0.84f * std::cos(theta), -0.07f, 0.84f * std::sin(theta)));
      stone.SetLocalScale(glm::vec3(0.18f + 0.035f * static_cast<float>(i % 3)));
      stone.SetLocalRotation(engine::AngleAxis(71.0f * static_cast<float>(i), Up));
    }
  }

  // One roadside, e = -1 left or +1 right, element by element.
  void Side(int32_t e) {
    const bool water = WaterSide(e);
    OuterGround(e, water);
    Verge(e, water);
    const float r1 = Rand01();
    const float r2 = Rand01();
    const float itemZ = (r1 - 0.5f) * length_;
    PlaceMainItem(e, ChooseMainItem(r2), itemZ);
    Undergrowth(e);
    GrassTufts(e);
    if (!water) NaturalShoulder(e);
    Lamp(e);
    Pavement(e);
    if (!water) TreeRow(e);
    Walker(e);
    Bird(e);
    StreetFurniture(e);
    Kerb(e);
    Boulder(e, itemZ);
  }

  // One dash per divider every 6 units, the first 2 units into the section.
  void LaneStripes(int32_t lanes) {
    if (bare_) return;
    const float half = length_ * 0.5f;
    for (int32_t i = 1; i < lanes; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(lanes) * 0.5f) * LaneWidth;
      for (int32_t dash = 0;; ++dash) {
        const float z = 2 - half + 6 * static_cast<float>(dash);
        if (!(z < half)) break;
        Strip(glm::vec3(x, 0.01f, z), glm::vec3(0.045f, 0.008f, 1.7f), library_.stripe);
      }
    }
  }

 private:
  bool WaterSide(int32_t e) const {
    return e == 1 && (biome_ == Biome::River || biome_ == Biome::Beach);
  }

  void OuterGround(int32_t e, bool water) {
    Strip(glm::vec3((h_ + 20) * Across(e), -0.18f, 0), glm::vec3(40, 1, length_),
          water ? library_.water : library_.soil);
  }

  // Narrower on a water side: its outer edge is the shoreline the water
  // material is given at stage start.
  void Verge(int32_t e, bool water) {
    float w = 8;
    if (water) w = biome_ == Biome::Beach ? 3.0f : 5.0f;
    Strip(glm::vec3((h_ + w * 0.5f) * Across(e), -0.06f, 0), glm::vec3(w, 1, length_),
          library_.soil);
  }

  MainItem ChooseMainItem(float r2) {
    MainItem item;
    item.distance = h_ + 2.6f + r2 * 2.6f;
    switch (biome_) {
      case Biome::City:
        item.model = Drawn(library_.houses);
        item.distance = h_ + 5;
        break;
      case Biome::Park:
        item.model = Entry(library_.trees, RandInt(3));
        item.scale = 0.75f;
        break;
      case Biome::Meadow:
        if (RandInt(5) == 0) item.model = Entry(library_.trees, 0);
        item.scale = 0.65f;
        break;
      case Biome::River:
        item.model = Drawn(library_.trees);
        item.scale = 0.85f;
        break;
      case Biome::Beach: {
        if (RandInt(3) == 0) item.model = Drawn(library_.rocks);
        const float r3 = Rand01();
        item.distance = h_ + 1.5f;
        item.scale = 0.4f + 0.8f * r3;
        break;
      }
      case Biome::Mountain: {
        item.model = Drawn(library_.rocks);
        const float r3 = Rand01();
        item.distance = h_ + 6;
        item.scale = 4 + 5 * r3;
        break;
      }
    }
    return item;
  }

  // Houses face the road and each takes its own hue; everything else turns
  // at random.
  // The turn and the hue are drawn for the model, built or not.
  void PlaceMainItem(int32_t e, const MainItem& item, float z) {
    if (item.model == nullptr) return;
    Node* node = Place(item.model, glm::vec3(item.distance * Across(e), 0, z));
    if (node != nullptr) node->SetLocalScale(node->LocalScale() * item.scale);
    if (biome_ != Biome::City) {
      const glm::quat turn = RandomTurn();
      if (node != nullptr) node->SetLocalRotation(turn);
      return;
    }
    const float hue = (Rand01() - 0.5f) * 5.8f;
    if (node == nullptr) return;
    node->SetLocalRotation(engine::AngleAxis(e > 0 ? 90.0f : 270.0f, Up));
    node->ForEachComponentInChildren<engine::MeshRenderer>([hue](engine::MeshRenderer& renderer) {
      renderer.propertyOverrides.SetFloat("_Hue", hue);
    });
  }

  // The position and scale draws are made even when the plant is missing,
  // so the rest of the section stays as it would be.
  void Undergrowth(int32_t e) {
    if (biome_ != Biome::Park && biome_ != Biome::Meadow && biome_ != Biome::River) return;
    for (int32_t j = 0; j < 3; ++j) {
      const Node* model = nullptr;
      if (biome_ == Biome::Meadow) {
        model = j % 2 == 0 ? library_.flowers.Get() : library_.grass.Get();
      } else {
        model = Drawn(library_.bushes);
      }
      const float x = (h_ + 0.65f + Rand01() * 5) * Across(e);
      const float z = (Rand01() - 0.5f) * length_;
      const float scale = 0.45f + Rand01() * 0.6f;
      if (Node* node = Place(model, glm::vec3(x, 0, z))) {
        node->SetLocalScale(node->LocalScale() * scale);
      }
    }
  }

  void GrassTufts(int32_t e) {
    if (biome_ != Biome::Beach && biome_ != Biome::Mountain) return;
    for (int32_t j = 0; j < 2; ++j) {
      const float x = (h_ + 0.4f + Rand01() * 1.5f) * Across(e);
      const float z = (Rand01() - 0.5f) * length_;
      const glm::quat turn = RandomTurn();
      if (Node* node = Place(library_.grass.Get(), glm::vec3(x, 0, z))) {
        node->SetLocalRotation(turn);
      }
    }
  }

  // Built for this section alone, in the mesh the pooled shoulder brings
  // from its last life (refilled in place), so the mesh goes with it.
  void NaturalShoulder(int32_t e) {
    if (bare_ || biome_ == Biome::City) return;
    Node& shoulder = scene_.Acquire(*parts_.shoulder, &root_);
    const float edge = h_ + 5;
    auto* owned = shoulder.GetComponent<OwnedMesh>();
    Show(shoulder,
         owned != nullptr
             ? world_.pools.RefillShoulderMesh(owned->kept, e, edge, worldCenter_, length_)
             : world_.pools.StockedShoulderMesh(e, edge, worldCenter_, length_),
         library_.soil);
  }

  // City lamps alternate sides from section to section; park lamps stand
  // every fourth section, the right one a section after the left one.
  void Lamp(int32_t e) {
    if (biome_ != Biome::City && biome_ != Biome::Park && biome_ != Biome::River) return;
    const int32_t m = biome_ == Biome::City ? 2 : 4;
    if (bigK_ % m != (e < 0 ? 0 : 1)) return;
    const ModelTemplate& model = biome_ == Biome::City ? library_.streetLamp : library_.parkLamp;
    Node* lamp = Place(model.Get(), glm::vec3((h_ + 1) * Across(e), 0, 0));
    if (lamp == nullptr) return;
    lamp->SetLocalRotation(engine::AngleAxis(e > 0 ? 180.0f : 0.0f, Up));
    LampLife& life = lamp->AddComponent<LampLife>();
    lamp->ReserveChildren(lamp->ChildCount() + 1);  // for the glow its life lights
    life.glowMaterial = library_.lampGlow;
    life.glowPart = parts_.lampGlow;
  }

  void Pavement(int32_t e) {
    if (biome_ != Biome::City) return;
    Strip(glm::vec3((h_ + 1.1f) * Across(e), 0.025f, 0), glm::vec3(2.1f, 1, length_),
          library_.pavement);
    if (bigK_ % 3 == 0) Place(Entry(library_.scenery, 0), glm::vec3((h_ + 2.1f) * Across(e), 0, 1));
  }

  void TreeRow(int32_t e) {
    if (biome_ == Biome::City || bigK_ % 3 != 0) return;
    Node* tree =
        Place(Wrapped(library_.trees, bigK_ + 2), glm::vec3((h_ + 11) * Across(e), -0.2f, 0));
    if (tree != nullptr) tree->SetLocalScale(tree->LocalScale() * 1.2f);
  }

  void Walker(int32_t e) {
    if (bigK_ % 10 != 0) return;
    Node* walker = Place(WalkerModel(), glm::vec3((h_ + 1.5f) * Across(e), 0, 0));
    if (walker == nullptr) return;
    AmbientLife& life = walker->AddComponent<AmbientLife>();
    life.world = &world_;
    life.phase = static_cast<float>(k_) * 0.3f + Across(e);
  }

  const Node* WalkerModel() const {
    switch (biome_) {
      case Biome::City:
        if (bigK_ % 30 == 10) return Entry(library_.animals, 0);
        if (bigK_ % 30 == 20) return Entry(library_.animals, 1);
        return Wrapped(library_.pedestrians, bigK_);
      case Biome::Park:
        return Wrapped(library_.pedestrians, bigK_);
      case Biome::Meadow:
      case Biome::River:
      case Biome::Beach:
        return Entry(library_.animals, 0);
      case Biome::Mountain:
        return Entry(library_.animals, 2);
    }
    return nullptr;
  }

  // High above the left verge; a shadow from that height would only smear
  // the road.
  void Bird(int32_t e) {
    if (e >= 0 || bigK_ % 8 != 3) return;
    Node* bird = Place(library_.bird.Get(), glm::vec3(-4, 16 + static_cast<float>(bigK_ % 3), 0));
    if (bird == nullptr) return;
    bird->ForEachComponentInChildren<engine::MeshRenderer>([](engine::MeshRenderer& renderer) {
      renderer.castShadows = false;
      renderer.receiveShadows = false;
    });
    AmbientLife& life = bird->AddComponent<AmbientLife>();
    life.world = &world_;
    life.air = true;
    life.phase = static_cast<float>(k_) * 0.3f;
  }

  void StreetFurniture(int32_t e) {
    if (biome_ != Biome::City) return;
    if (e > 0 && bigK_ % 6 == 0) Place(library_.streetSign.Get(), glm::vec3(h_ + 1.4f, 0, 1.5f));
    if (e < 0 && bigK_ % 9 == 0) Place(library_.cityBin.Get(), glm::vec3(-2 - h_, 0, -1));
  }

  void Kerb(int32_t e) {
    if (biome_ != Biome::City) return;
    Place(library_.curb.Get(), glm::vec3((h_ + 0.3f) * Across(e), 0, 0));
  }

  // Now and then a cliff-sized rock far out, level with the main item.
  void Boulder(int32_t e, float z) {
    if (biome_ != Biome::Mountain || RandInt(3) != 0) return;
    const float x = static_cast<float>(RandInt(12) + 18) * Across(e);
    if (Node* boulder = Place(Entry(library_.rocks, 0), glm::vec3(x, -1, z))) {
      boulder->SetLocalScale(glm::vec3(12, 15, 12));
    }
  }

  // An entry drawn uniformly from the list; an empty list has nothing to
  // draw from and takes no draw.
  const Node* Drawn(const ModelTemplates& list) {
    if (list.empty()) return nullptr;
    return Entry(list, RandInt(static_cast<int32_t>(list.size())));
  }

  glm::quat RandomTurn() { return engine::AngleAxis(static_cast<float>(RandInt(360)), Up); }

  // A copy of `model` under the section's root at local position `p`; null
  // when there is no model or the section is bare. It comes from the model's pool when one waits
  // there: sections behind the runner go back to the pools.
  Node* Place(const Node* model, const glm::vec3& p) {
    if (model == nullptr || bare_) return nullptr;
    Node& node = scene_.Acquire(*model, &root_);
    node.SetLocalPosition(p);
    return &node;
  }

  // A flat strip: the unit road quad at `p`, scaled, in `material`.
  void Strip(const glm::vec3& p, const glm::vec3& scale, const engine::MaterialPtr& material) {
    if (bare_) return;
    Node& strip = scene_.Acquire(*parts_.surface, &root_);
    strip.SetLocalPosition(p);
    strip.SetLocalScale(scale);
    Show(strip, RoadMesh(1, 1, std::nanf("")), material);
  }

  static float Across(int32_t e) { return static_cast<float>(e); }

  int32_t RandInt(int32_t n) { return world_.track.rng.Next(n); }
  float Rand01() { return static_cast<float>(world_.track.rng.NextDouble()); }

  RunnerWorld& world_;
  const ArtLibrary& library_;
  const TrackPools::SectionTemplates& parts_;
  engine::Scene& scene_;
  Node& root_;
  Biome biome_;
  float length_;
  float width_;
  float h_;            // half the road's width
  float worldCenter_;  // journey distance of the section's centre
  int32_t k_ = 0;      // the section's index along the journey, signed
  int32_t bigK_ = 0;   // its absolute value, which the roadside rhythms follow
  bool bare_;          // draws and the pit only (RunFlow::unseen)
};

}  // namespace

float RunnerWorld::RoadWidth() const {
  return static_cast<float>(track.plan.lanes) * LaneWidth + RoadMargin;
}

void RunnerWorld::AddChunk(float center, float length, int32_t pitLane) {
  if (!std::isfinite(center)) throw std::out_of_range("AddChunk: center is not finite");
  if (!(length > 0 && length <= MaxSectionLength)) {
    throw std::out_of_range("AddChunk: length " + std::to_string(length) + " is outside (0, " +
                            std::to_string(MaxSectionLength) + "]");
  }
  if (pitLane < -1 || pitLane >= track.plan.lanes) {
    throw std::out_of_range("AddChunk: pitLane " + std::to_string(pitLane) + " is outside -1.." +
                            std::to_string(track.plan.lanes - 1));
  }
  if (!rig.art) throw std::logic_error("AddChunk: the world has no art catalogue");

  Node& root = GetScene().Acquire(*SectionParts(*this).section);
  root.SetPosition(glm::vec3(0, RootHeight, center));
  // A section that cannot be finished must not stay half built on the road.
  try {
    const float width = RoadWidth();
    const float holeX = pitLane >= 0 ? LaneX(pitLane) : std::nanf("");
    SectionBuilder builder(*this, root, center, length, width);
    builder.Road(holeX);
    if (pitLane >= 0) builder.Pit(holeX);
    // The roadsides and stripes are only ever looked at: a scene that makes
    // no picture builds the road and its pits alone. (A verified run, the
    // only kind that skips its picture, draws nothing else from the
    // generator the roadsides draw from.)
    if (!GetScene().PresentationSkipped()) {
      builder.Side(-1);
      builder.Side(1);
      builder.LaneStripes(track.plan.lanes);
    }
  } catch (...) {
    root.Destroy();
    throw;
  }
  track.chunks.push_back(Chunk{&root, motion.travel + center});
}

}  // namespace qor

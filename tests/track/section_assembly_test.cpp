/*
 * Builds single road sections through RunnerWorldPeer and checks what hangs under each section's
 * root node: road, pit, ground, verges, scenery, lamps, walkers and birds. SectionWorld supplies a
 * catalogue of named cube models, so a test can find a part by its name and its local x. Two
 * things decide a section: its number along the journey, which fixes the repeating parts, and the
 * world's random generator, which fixes the scattered ones. For the scattered parts a test runs a
 * second generator from the same seed and repeats the draws in the same order, so the order of
 * draws is itself under test. Digests pin whole runs of sections, and the last tests cover
 * sections built unseen, bad arguments and missing models.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/components/mesh_renderer.h"
#include "engine/components/primitives.h"
#include "engine/core/subtractive_random.h"
#include "engine/math/rotation.h"
#include "support/runner_world_peer.h"
#include "track/ambient_life.h"
#include "track/lamp_life.h"
#include "track/owned_mesh.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using engine::Node;
using testing::WorldFixture;

// The lane centres lie at -3.225, -1.075, 1.075 and 3.225, so the road runs 1.4 past the outer
// ones. Roadside places are written as H plus a distance, times e = -1 for the left side or 1 for
// the right.
constexpr float H = 4.625f;  // half the width of a four-lane road
// Equal to the spacing of section numbers, so sections of this length meet end to end.
constexpr float Length = 6;
constexpr glm::vec3 Up(0, 1, 0);

// Stages whose biome a test needs.
constexpr int32_t CityStage = 1;
constexpr int32_t ParkStage = 2;
constexpr int32_t MeadowStage = 3;
constexpr int32_t RiverStage = 4;
constexpr int32_t BeachStage = 5;
constexpr int32_t MountainStage = 6;

// A template of `parts` stacked cubes, each with its own renderer.
ModelTemplate Model(engine::Scene& scene, const std::string& name, int parts = 1) {
  // The root has no renderer of its own; only the cubes do. A model of two parts therefore has
  // exactly two renderers, a count that the house and bird tests use.
  Node& root = scene.CreateTemplate(name);
  for (int i = 0; i < parts; ++i) {
    Node& body = engine::CreatePrimitive(scene, engine::PrimitiveShape::Cube, &root);
    body.SetLocalPosition(glm::vec3(0, 0.5f + static_cast<float>(i), 0));
  }
  return &root;
}

// Each call makes a separate object. Tests compare materials by pointer, so two strips count as
// the same kind only if they share the very same material.
engine::MaterialPtr Material(const std::string& name) {
  return std::make_shared<engine::Material>(name);
}

// A started world with a full roadside catalogue and nothing on its road, so
// that a test builds its own sections and draws from a generator it seeded.
class SectionWorld {
 public:
  // The order matters here. The catalogue is filled before Start because start-up already builds
  // road sections from it. The generator is replaced last because start-up draws from it too; a
  // test's draws then begin at its own seed, whatever the start used up.
  explicit SectionWorld(int32_t seed = 7) {
    engine::Scene& scene = fixture.scene;
    ArtLibrary& art = *fixture.art;
    art.houses = {Model(scene, "House a", 2), Model(scene, "House b", 2)};
    art.trees = {Model(scene, "Tree a"), Model(scene, "Tree b"), Model(scene, "Tree c"),
                 Model(scene, "Tree d")};
    art.bushes = {Model(scene, "Bush a"), Model(scene, "Bush b")};
    art.rocks = {Model(scene, "Rock a"), Model(scene, "Rock b"), Model(scene, "Rock c")};
    art.grass = Model(scene, "Grass");
    art.flowers = Model(scene, "Flowers");
    art.streetLamp = Model(scene, "Street lamp");
    art.parkLamp = Model(scene, "Park lamp");
    art.scenery = {Model(scene, "Planter"), Model(scene, "Bench")};
    art.curb = Model(scene, "Curb");
    art.streetSign = Model(scene, "Street sign");
    art.cityBin = Model(scene, "City bin");
    art.pedestrians = {Model(scene, "Walker a"), Model(scene, "Walker b"), Model(scene, "Walker c"),
                       Model(scene, "Walker d")};
    art.animals = {Model(scene, "Dog"), Model(scene, "Cat"), Model(scene, "Goat")};
    art.bird = Model(scene, "Bird", 2);
    art.pitEarth = Material("Pit earth");
    art.stripe = Material("Stripe");
    art.pavement = Material("Pavement");
    art.lampGlow = Material("Lamp glow");
    fixture.Start(R"({"seed":3})");
    fixture.QuietRoad();
    world().track.rng = engine::SubtractiveRandom(seed);
  }

  RunnerWorld& world() { return *fixture.world; }
  ArtLibrary& art() { return *fixture.art; }

  // Builds the section numbered k along the journey in `stage`'s biome.
  Node& Build(int32_t stage, int32_t k, int32_t pitLane = -1, float length = Length) {
    // Both the look and the plan have to belong to the stage before the section is added. AddChunk
    // takes a position relative to the runner, so the distance travelled is subtracted: section 4
    // sits at 24 along the journey and at 24 - travel in the scene. Earlier sections stay in the
    // world, and the reference returned is to the newest one.
    world().track.environment = StageEnvironment::For(stage);
    world().track.plan = StagePlan::For(stage);
    RunnerWorldPeer(world()).AddChunk(6.0f * static_cast<float>(k) - world().motion.travel, length,
                                      pitLane);
    return *world().track.chunks.back().obj;
  }

  WorldFixture fixture;
};

// Places are recomputed in the tests with float arithmetic, so equality is taken to a
// ten-thousandth.
bool Near(float a, float b) {
  return std::abs(a - b) < 1e-4f;
}

// The section's direct children with that name.
std::vector<Node*> Named(const Node& root, const std::string& name) {
  // The search goes one level deep, so the stones inside a pit are not found from the section's
  // root. Results keep the order of the children, and several tests rely on the left side coming
  // before the right.
  std::vector<Node*> found;
  for (Node* child : root.Children()) {
    if (child->Name() == name) found.push_back(child);
  }
  return found;
}

// The child with that name at local x, or null.
Node* NamedAt(const Node& root, const std::string& name, float x) {
  // With several matches the first child wins.
  for (Node* child : Named(root, name)) {
    if (Near(child->LocalPosition().x, x)) return child;
  }
  return nullptr;
}

// The "Surface" strips drawn with `material`.
std::vector<Node*> Surfaces(const Node& root, const engine::MaterialPtr& material) {
  // A strip without a renderer would be a null pointer here, so a node named "Surface" must have
  // one.
  std::vector<Node*> found;
  for (Node* child : Named(root, "Surface")) {
    if (child->GetComponent<engine::MeshRenderer>()->GetMaterial() == material) {
      found.push_back(child);
    }
  }
  return found;
}

std::vector<engine::MeshRenderer*> Renderers(const Node& node) {
  std::vector<engine::MeshRenderer*> renderers;
  node.GetComponentsInChildren(renderers);
  return renderers;
}

// A hash of every object of the section: names and local placements, to a
// thousandth, in tree order.
uint64_t Digest(Node& root, uint64_t hash = 1469598103934665603ull) {
  // The eight bytes of each value go in one by one, lowest first. The starting hash is a parameter
  // so that the result of one section can be fed into the next.
  const auto mix = [&hash](int64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= static_cast<uint64_t>(value >> (byte * 8)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  root.ForEachDescendant(
      [&](Node& node) {
        for (const char c : node.Name())
          mix(c);
        const glm::vec3& p = node.LocalPosition();
        const glm::vec3& s = node.LocalScale();
        const glm::quat& q = node.LocalRotation();
        // Rounding hides tiny float differences but keeps real moves: a scale of 1.2 goes in as
        // 1200, and a shift of 0.002 changes the hash.
        for (const float v : {p.x, p.y, p.z, s.x, s.y, s.z, q.w, q.x, q.y, q.z})
          mix(std::lround(v * 1000));
      },
      true);
  return hash;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Sections 0 to 11 of one biome from one seed, hashed together.
std::string BiomeDigest(int32_t stage, int32_t seed) {
  // All twelve sections come from one world, so the generator runs on from each section to the
  // next and one extra draw early on alters everything after it. The pit rule gives section 2 a
  // pit in lane 2 and section 7 one in lane 3; the other ten have none.
  SectionWorld quiet(seed);
  uint64_t hash = 1469598103934665603ull;
  for (int32_t k = 0; k < 12; ++k)
    hash = Digest(quiet.Build(stage, k, k % 5 == 2 ? k % 4 : -1), hash);
  return Hex(hash);
}

TEST(SectionAssembly, ASectionWithoutAPitIsOneRoadQuadAtItsCentre) {
  SectionWorld quiet;
  RunnerWorld& world = quiet.world();
  const size_t before = world.track.chunks.size();
  Node& root = quiet.Build(ParkStage, 4);

  ASSERT_EQ(world.track.chunks.size(), before + 1);
  EXPECT_EQ(root.Name(), "Track section");
  EXPECT_EQ(root.Parent(), nullptr);
  // The chunk keeps the place along the journey, 6 * 4 = 24, while the node's own z is relative to
  // the runner.
  EXPECT_FLOAT_EQ(world.track.chunks.back().worldCenter, 24);
  EXPECT_FLOAT_EQ(root.Position().y, -0.035f);
  EXPECT_FLOAT_EQ(root.Position().z, 24 - world.motion.travel);

  const std::vector<Node*> roads = Named(root, "Road");
  ASSERT_EQ(roads.size(), 1u);
  const auto* road = roads.front()->GetComponent<engine::MeshRenderer>();
  // Four vertices are the uncut road. A pit needs more, which the next test uses to tell that the
  // road was cut.
  EXPECT_EQ(road->mesh->VertexCount(), 4u);
  EXPECT_FLOAT_EQ(road->mesh->GetBounds().Max().x, H);
  EXPECT_EQ(road->GetMaterial(), quiet.art().road);
  EXPECT_TRUE(Named(root, "Pit").empty());
}

TEST(SectionAssembly, APitInLaneZeroCutsTheRoadAndRingsItWithNineStones) {
  SectionWorld quiet;
  Node& root = quiet.Build(ParkStage, 4, 0);

  const std::vector<Node*> pits = Named(root, "Pit");
  ASSERT_EQ(pits.size(), 1u);
  const Node& pit = *pits.front();
  // Lane 0 is the leftmost lane. The pit is placed at the middle of the section, so only its x
  // depends on the lane.
  EXPECT_FLOAT_EQ(pit.LocalPosition().x, -3.225f);
  EXPECT_EQ(pit.LocalPosition().y, 0);
  EXPECT_EQ(pit.LocalPosition().z, 0);
  const auto* road = Named(root, "Road").front()->GetComponent<engine::MeshRenderer>();
  EXPECT_GT(road->mesh->VertexCount(), 4u);

  // The walls come first and the nine stones after them, so stone i is child i + 1.
  ASSERT_EQ(pit.ChildCount(), 10u);
  const Node& walls = pit.Child(0);
  EXPECT_EQ(walls.Name(), "Earth walls");
  EXPECT_EQ(walls.GetComponent<engine::MeshRenderer>()->GetMaterial(), quiet.art().pitEarth);
  const char* rocks[] = {"Rock a", "Rock b", "Rock c"};
  // Nothing about a stone is random; its index decides everything. Stone 4 stands at 160 degrees
  // on a ring of radius 0.84, so x is -0.789 and z is 0.287. It is the second model, since 4 mod 3
  // = 1, its height scale is 0.18 + 0.035 = 0.215 and its turn is 4 * 71 = 284 degrees.
  for (size_t i = 0; i < 9; ++i) {
    const Node& stone = pit.Child(i + 1);
    const float theta = static_cast<float>(i) * 3.14159265f * 2 / 9;
    EXPECT_EQ(stone.Name(), rocks[i % 3]) << i;
    EXPECT_NEAR(stone.LocalPosition().x, 0.84f * std::cos(theta), 1e-5f) << i;
    EXPECT_FLOAT_EQ(stone.LocalPosition().y, -0.07f) << i;
    EXPECT_NEAR(stone.LocalPosition().z, 0.84f * std::sin(theta), 1e-5f) << i;
    EXPECT_FLOAT_EQ(stone.LocalScale().y, 0.18f + 0.035f * static_cast<float>(i % 3)) << i;
    EXPECT_LT(engine::AngleBetween(stone.LocalRotation(),
                                   engine::AngleAxis(71.0f * static_cast<float>(i), Up)),
              1e-2f)
        << i;
  }
}

TEST(SectionAssembly, APitDrawsNothingSoTheScenerySurvivesIt) {
  // Both worlds start from the same seed, so any difference after the pit would come from draws
  // the pit had made.
  SectionWorld plain(21);
  SectionWorld holed(21);
  Node& without = plain.Build(CityStage, 6);
  Node& with = holed.Build(CityStage, 6, 3);
  // Everything after the road and the pit is the same, down to the draws left.
  ASSERT_EQ(with.ChildCount(), without.ChildCount() + 1);
  // Child 0 is the road, whose mesh differs between the two and is left out. The pit is child 1 of
  // the holed section, so child i of the plain one matches child i + 1 here.
  for (size_t i = 1; i < without.ChildCount(); ++i) {
    EXPECT_EQ(Digest(with.Child(i + 1)), Digest(without.Child(i))) << i;
  }
  // Equal next draws mean that both generators moved on by the same amount.
  EXPECT_EQ(holed.world().track.rng.Next(1000000), plain.world().track.rng.Next(1000000));
}

struct WaterCase {
  int32_t stage;
  float verge;  // width of the right verge
};

TEST(SectionAssembly, RiversAndBeachesHaveWaterOnTheRightAndAnOrdinaryLeft) {
  for (const WaterCase& c : {WaterCase{RiverStage, 5}, WaterCase{BeachStage, 3}}) {
    SCOPED_TRACE(c.stage);
    SectionWorld quiet;
    Node& root = quiet.Build(c.stage, 0);  // section 0 has a tree row where one is allowed

    const std::vector<Node*> water = Surfaces(root, quiet.art().water);
    ASSERT_EQ(water.size(), 1u);
    // A strip 40 wide centred at H + 20 begins exactly at the road's edge, H, and ends at H + 40.
    // It lies at -0.18, lower than the verge at -0.06, so the verge covers its near part.
    EXPECT_FLOAT_EQ(water.front()->LocalPosition().x, H + 20);
    EXPECT_FLOAT_EQ(water.front()->LocalPosition().y, -0.18f);
    EXPECT_EQ(water.front()->LocalScale(), glm::vec3(40, 1, Length));

    const std::vector<Node*> soil = Surfaces(root, quiet.art().soil);
    // The order is that of building: the whole left side, then the right, where water stands in
    // for the ground and leaves the verge as the only soil.
    ASSERT_EQ(soil.size(), 3u);  // the left ground and both verges
    EXPECT_FLOAT_EQ(soil[0]->LocalPosition().x, -(H + 20));
    EXPECT_FLOAT_EQ(soil[1]->LocalPosition().x, -(H + 4));
    EXPECT_FLOAT_EQ(soil[1]->LocalScale().x, 8);
    // The river's right verge is 5 wide and centred at 4.625 + 2.5 = 7.125, so it ends at 9.625.
    // The left verge is 8 wide in both biomes.
    EXPECT_FLOAT_EQ(soil[2]->LocalPosition().x, H + c.verge / 2);
    EXPECT_FLOAT_EQ(soil[2]->LocalPosition().y, -0.06f);
    EXPECT_FLOAT_EQ(soil[2]->LocalScale().x, c.verge);
    EXPECT_FLOAT_EQ(soil[2]->LocalPosition().x + soil[2]->LocalScale().x / 2, H + c.verge);

    const std::vector<Node*> shoulders = Named(root, "Natural shoulder");
    ASSERT_EQ(shoulders.size(), 1u);
    // A mesh that lies entirely at negative x proves that the single shoulder is the left one.
    EXPECT_LT(shoulders.front()->GetComponent<engine::MeshRenderer>()->mesh->GetBounds().Max().x,
              0);
    // K = 0: trees[(0 + 2) mod 4].
    EXPECT_NE(NamedAt(root, "Tree c", -(H + 11)), nullptr);
    // At that distance on the right a tree would stand in the water.
    EXPECT_EQ(NamedAt(root, "Tree c", H + 11), nullptr);
  }
}

TEST(SectionAssembly, OtherBiomesHaveSoilShouldersAndTreeRowsOnBothSides) {
  for (const int32_t stage : {ParkStage, MeadowStage, MountainStage}) {
    SCOPED_TRACE(stage);
    SectionWorld quiet;
    Node& root = quiet.Build(stage, 3);
    EXPECT_TRUE(Surfaces(root, quiet.art().water).empty());
    const std::vector<Node*> shoulders = Named(root, "Natural shoulder");
    ASSERT_EQ(shoulders.size(), 2u);
    for (const Node* shoulder : shoulders) {
      // The hill's shape belongs to one section, so the node carries the component that owns its
      // mesh, unlike the road, whose mesh is shared.
      EXPECT_NE(shoulder->GetComponent<OwnedMesh>(), nullptr);
      EXPECT_EQ(shoulder->GetComponent<engine::MeshRenderer>()->GetMaterial(), quiet.art().soil);
    }
    // K = 3: trees[(3 + 2) mod 4], scaled by 1.2.
    for (const float e : {-1.0f, 1.0f}) {
      // Looking at H + 11 picks out the tree row; trees placed by a draw stand between H + 2.6 and
      // H + 5.2.
      const Node* tree = NamedAt(root, "Tree b", (H + 11) * e);
      ASSERT_NE(tree, nullptr) << e;
      EXPECT_FLOAT_EQ(tree->LocalPosition().y, -0.2f);
      EXPECT_FLOAT_EQ(tree->LocalScale().x, 1.2f);
    }
  }
}

TEST(SectionAssembly, ShouldersDieWithTheirSection) {
  SectionWorld quiet;
  Node& root = quiet.Build(MeadowStage, 1);
  quiet.fixture.Frames(1);
  // The pointers are copied because the renderers they come from go away with the section.
  const engine::MeshPtr mesh =
      Named(root, "Natural shoulder").front()->GetComponent<engine::MeshRenderer>()->mesh;
  const engine::MeshPtr road =
      Named(root, "Road").front()->GetComponent<engine::MeshRenderer>()->mesh;
  ASSERT_TRUE(engine::IsLive(mesh));
  root.Destroy();
  // Destroy takes effect during a frame, so one has to run before the meshes are checked.
  quiet.fixture.Frames(1);
  EXPECT_FALSE(engine::IsLive(mesh));
  EXPECT_TRUE(engine::IsLive(road));  // shared with every other section
}

TEST(SectionAssembly, CityStreetsFollowTheSectionNumber) {
  SectionWorld quiet;
  for (const int32_t k : {0, 1, 2, 3, 6, 9, 18, -9, -4}) {
    SCOPED_TRACE(k);
    // The repeating parts go by the size of the number, so section -9 is dressed like section 9.
    // Section 18 has planters, a left lamp, a sign and a bin; section 9 has planters, a right lamp
    // and a bin but no sign.
    const int32_t bigK = k < 0 ? -k : k;
    Node& root = quiet.Build(CityStage, k);

    EXPECT_TRUE(Named(root, "Natural shoulder").empty());
    for (const float e : {-1.0f, 1.0f}) {
      EXPECT_EQ(NamedAt(root, "Tree a", (H + 11) * e), nullptr);
      EXPECT_NE(NamedAt(root, "Curb", (H + 0.3f) * e), nullptr);
      EXPECT_EQ(NamedAt(root, "Planter", (H + 2.1f) * e) != nullptr, bigK % 3 == 0);
    }
    const std::vector<Node*> pavements = Surfaces(root, quiet.art().pavement);
    // Each pavement is 2.1 wide and centred at H + 1.1, so it runs from H + 0.05 to H + 2.15.
    ASSERT_EQ(pavements.size(), 2u);
    EXPECT_FLOAT_EQ(pavements[0]->LocalPosition().x, -(H + 1.1f));
    EXPECT_FLOAT_EQ(pavements[1]->LocalPosition().x, H + 1.1f);
    EXPECT_FLOAT_EQ(pavements[1]->LocalPosition().y, 0.025f);
    EXPECT_FLOAT_EQ(pavements[1]->LocalScale().x, 2.1f);

    // Lamps alternate: even sections on the left, odd ones on the right.
    const std::vector<Node*> lamps = Named(root, "Street lamp");
    ASSERT_EQ(lamps.size(), 1u);
    const float side = bigK % 2 == 0 ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(lamps.front()->LocalPosition().x, (H + 1) * side);
    // The left lamp stands unturned and the right one is turned half way round, so the two sides
    // mirror each other.
    EXPECT_LT(engine::AngleBetween(lamps.front()->LocalRotation(),
                                   engine::AngleAxis(side > 0 ? 180.0f : 0.0f, Up)),
              1e-2f);
    const auto* life = lamps.front()->GetComponent<LampLife>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->glowMaterial, quiet.art().lampGlow);

    EXPECT_EQ(NamedAt(root, "Street sign", H + 1.4f) != nullptr, bigK % 6 == 0);
    EXPECT_EQ(NamedAt(root, "City bin", -2 - H) != nullptr, bigK % 9 == 0);
    // The lines above look only at the expected places. Counting both kinds over the whole section
    // also catches a sign on the left or a bin on the right: section 18 must have two in all,
    // section 6 one.
    EXPECT_EQ(Named(root, "Street sign").size() + Named(root, "City bin").size(),
              (bigK % 6 == 0 ? 1u : 0u) + (bigK % 9 == 0 ? 1u : 0u));
  }
}

TEST(SectionAssembly, CityHousesFaceTheRoadWithAHueEach) {
  SectionWorld quiet(5);
  // Started from the seed given to the section's world, this generator yields the same numbers as
  // long as the test draws in the same order as the builder.
  engine::SubtractiveRandom replay(5);
  Node& root = quiet.Build(CityStage, 1);

  // Left: r1, r2, the house, its hue; then the right side the same way.
  for (const float e : {-1.0f, 1.0f}) {
    const auto r1 = static_cast<float>(replay.NextDouble());
    // The second number has no use in the city, but it is drawn all the same; leaving it out would
    // shift the choice of house and all that follows.
    replay.NextDouble();
    const char* name = replay.Next(2) == 0 ? "House a" : "House b";
    // The hue lies between -2.9 and 2.9: a draw of 0.75 gives 0.25 * 5.8 = 1.45.
    const float hue = (static_cast<float>(replay.NextDouble()) - 0.5f) * 5.8f;
    const Node* house = NamedAt(root, name, (H + 5) * e);
    ASSERT_NE(house, nullptr) << e;
    EXPECT_FLOAT_EQ(house->LocalPosition().z, (r1 - 0.5f) * Length);
    // Houses on the right are turned by 90 degrees and those on the left by 270, so the two rows
    // face each other across the road.
    EXPECT_LT(
        engine::AngleBetween(house->LocalRotation(), engine::AngleAxis(e > 0 ? 90.0f : 270.0f, Up)),
        1e-2f);
    const std::vector<engine::MeshRenderer*> renderers = Renderers(*house);
    ASSERT_EQ(renderers.size(), 2u);
    // One hue is shared by all parts of a house. The default of 99 lies outside the possible
    // range, so a renderer without the override fails the check.
    for (const engine::MeshRenderer* renderer : renderers)
      EXPECT_FLOAT_EQ(renderer->propertyOverrides.GetFloat("_Hue", 99), hue);
  }
  // City sections draw nothing else.
  EXPECT_EQ(quiet.world().track.rng.Next(1000000), replay.Next(1000000));
}

TEST(SectionAssembly, MeadowsAlwaysDrawTheTreesPlaceFirst) {
  int withTree = 0;
  int withoutTree = 0;
  for (int32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    SectionWorld quiet(seed);
    engine::SubtractiveRandom replay(seed);
    Node& root = quiet.Build(MeadowStage, 1);
    for (const float e : {-1.0f, 1.0f}) {
      // Depth and distance are drawn before it is known whether a tree will stand there, so a side
      // without a tree uses them up too. A side takes 12 draws without a tree, and 13 with one
      // because of its turn.
      const auto r1 = static_cast<float>(replay.NextDouble());
      const auto r2 = static_cast<float>(replay.NextDouble());
      const bool tree = replay.Next(5) == 0;
      // The distance lies between H + 2.6 and H + 5.2.
      const Node* placed = NamedAt(root, "Tree a", (H + 2.6f + r2 * 2.6f) * e);
      EXPECT_EQ(placed != nullptr, tree) << e;
      if (tree) {
        ++withTree;
        // A draw of 0.25 gives a depth of -1.5; the whole range is the section's own length, from
        // -3 to 3.
        EXPECT_FLOAT_EQ(placed->LocalPosition().z, (r1 - 0.5f) * Length);
        EXPECT_FLOAT_EQ(placed->LocalScale().x, 0.65f);
        // The turn is the extra draw a tree costs. It has to be taken here, before the plants, or
        // their numbers would no longer match.
        EXPECT_LT(engine::AngleBetween(placed->LocalRotation(),
                                       engine::AngleAxis(static_cast<float>(replay.Next(360)), Up)),
                  1e-2f);
      } else {
        ++withoutTree;
      }
      // Flowers, grass, flowers: x, z, then the scale factor.
      for (int j = 0; j < 3; ++j) {
        // Plants stand between H + 0.65 and H + 5.65 and are scaled between 0.45 and 1.05.
        const float x = (H + 0.65f + static_cast<float>(replay.NextDouble()) * 5) * e;
        const float z = (static_cast<float>(replay.NextDouble()) - 0.5f) * Length;
        const float scale = 0.45f + static_cast<float>(replay.NextDouble()) * 0.6f;
        const Node* plant = NamedAt(root, j % 2 == 0 ? "Flowers" : "Grass", x);
        ASSERT_NE(plant, nullptr) << j;
        EXPECT_FLOAT_EQ(plant->LocalPosition().z, z) << j;
        EXPECT_FLOAT_EQ(plant->LocalScale().x, scale) << j;
      }
    }
    EXPECT_EQ(quiet.world().track.rng.Next(1000000), replay.Next(1000000));
  }
  // The chance of a tree is one in five for each of the 24 sides. These two counts make sure that
  // both branches really ran.
  EXPECT_GT(withTree, 0);
  EXPECT_GT(withoutTree, 0);
}

struct MainItemCase {
  int32_t stage;
  float distance;  // fixed x distance; 0: drawn, h + 2.6 + r2 * 2.6
};

TEST(SectionAssembly, TheMainItemStandsAtTheFirstDrawsDepth) {
  for (const MainItemCase& c : {MainItemCase{CityStage, H + 5}, MainItemCase{ParkStage, 0},
                                MainItemCase{RiverStage, 0}, MainItemCase{MountainStage, H + 6}}) {
    SCOPED_TRACE(c.stage);
    SectionWorld quiet(9);
    engine::SubtractiveRandom replay(9);
    Node& root = quiet.Build(c.stage, 1);
    // The first draw sets the depth in each of these biomes. The second sets the distance only
    // where the case has no fixed one; the city and the mountains draw it without using it for the
    // place.
    const auto r1 = static_cast<float>(replay.NextDouble());
    const auto r2 = static_cast<float>(replay.NextDouble());
    // On the left side, the main item follows the ground and the verge.
    const Node& item = root.Child(3);
    EXPECT_FLOAT_EQ(item.LocalPosition().x, -(c.distance > 0 ? c.distance : H + 2.6f + r2 * 2.6f));
    EXPECT_FLOAT_EQ(item.LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(item.LocalPosition().z, (r1 - 0.5f) * Length);
  }
}

TEST(SectionAssembly, MountainBouldersLineUpWithTheMainRock) {
  int boulders = 0;
  for (int32_t seed = 1; seed <= 10; ++seed) {
    SectionWorld quiet(seed);
    Node& root = quiet.Build(MountainStage, 1);
    const Node& rock = root.Child(3);
    EXPECT_FLOAT_EQ(rock.LocalPosition().x, -(H + 6));
    EXPECT_GE(rock.LocalScale().x, 4);
    EXPECT_LE(rock.LocalScale().x, 9);
    for (Node* child : root.Children()) {
      // The fixed scale is what tells a boulder from the main rock, whose scale stays between 4
      // and 9. All three numbers are whole and exact in a float, so comparing directly works.
      if (child->LocalScale() != glm::vec3(12, 15, 12)) continue;
      ++boulders;
      EXPECT_EQ(child->Name(), "Rock a");
      EXPECT_FLOAT_EQ(child->LocalPosition().y, -1);
      const float x = std::abs(child->LocalPosition().x);
      EXPECT_GE(x, 18);
      EXPECT_LE(x, 29);
      // The distance is a whole number from 18 to 29.
      EXPECT_EQ(x, std::floor(x));
      // The rock found above is the one on the left, so only a boulder on that side can be
      // compared with it.
      if (child->LocalPosition().x < 0) {
        EXPECT_FLOAT_EQ(child->LocalPosition().z, rock.LocalPosition().z);
      }
    }
  }
  // A boulder does not appear in every section, and without one the loop would check nothing.
  EXPECT_GT(boulders, 0);
}

struct WalkerCase {
  int32_t stage;
  int32_t k;
  const char* model;
};

TEST(SectionAssembly, EveryTenthSectionHasAWalkerOnBothSides) {
  // For people, the letter agrees with the size of the section number mod 4: 30 and 10 leave 2,
  // which is Walker c, while 0, 20 and 60 leave 0, which is Walker a. City sections show people at
  // 0, 30 and 60 and animals at 10 and -20.
  const WalkerCase cases[] = {
      {CityStage, 0, "Walker a"},  {CityStage, 30, "Walker c"}, {CityStage, 60, "Walker a"},
      {CityStage, 10, "Dog"},      {CityStage, -20, "Cat"},     {ParkStage, 10, "Walker c"},
      {ParkStage, 20, "Walker a"}, {MeadowStage, 10, "Dog"},    {RiverStage, 0, "Dog"},
      {BeachStage, 20, "Dog"},     {MountainStage, 10, "Goat"}, {MountainStage, -30, "Goat"},
  };
  for (const WalkerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.k));
    SectionWorld quiet;
    Node& root = quiet.Build(c.stage, c.k);
    for (const float e : {-1.0f, 1.0f}) {
      const Node* walker = NamedAt(root, c.model, (H + 1.5f) * e);
      ASSERT_NE(walker, nullptr) << e;
      const auto* life = walker->GetComponent<AmbientLife>();
      ASSERT_NE(life, nullptr);
      EXPECT_EQ(life->world.Get(), &quiet.world());
      EXPECT_FALSE(life->air);
      // The phase keeps the sign of the section number, and e sets the two sides 2 apart so that
      // they do not move in step. Section 10 has 2 on the left and 4 on the right.
      EXPECT_FLOAT_EQ(life->phase, static_cast<float>(c.k) * 0.3f + e);
    }
  }
  SectionWorld quiet;
  // These numbers are neither multiples of ten nor 3 above a multiple of eight, so they call for
  // no walker and no bird, which carries the same component.
  for (const int32_t k : {1, 5, 9, 13}) {
    std::vector<AmbientLife*> lives;
    quiet.Build(ParkStage, k).GetComponentsInChildren(lives);
    EXPECT_TRUE(lives.empty()) << k;
  }
}

TEST(SectionAssembly, SectionZeroHasWalkersAndALeftLampButNoBird) {
  for (const int32_t stage : {CityStage, ParkStage, RiverStage}) {
    SCOPED_TRACE(stage);
    SectionWorld quiet;
    Node& root = quiet.Build(stage, 0);
    const char* lamp = stage == CityStage ? "Street lamp" : "Park lamp";
    EXPECT_NE(NamedAt(root, lamp, -(H + 1)), nullptr);
    EXPECT_EQ(NamedAt(root, lamp, H + 1), nullptr);
    EXPECT_TRUE(Named(root, "Bird").empty());
    std::vector<AmbientLife*> lives;
    root.GetComponentsInChildren(lives);
    // Exactly the two walkers; a bird would make it three.
    EXPECT_EQ(lives.size(), 2u);
  }
}

TEST(SectionAssembly, ParkLampsStandEveryFourthSectionRightOneAfterLeft) {
  SectionWorld quiet;
  for (int32_t k = 0; k < 8; ++k) {
    Node& root = quiet.Build(ParkStage, k);
    // In eight sections the left lamps stand at 0 and 4 and the right ones at 1 and 5. The other
    // four sections must have none.
    EXPECT_EQ(NamedAt(root, "Park lamp", -(H + 1)) != nullptr, k % 4 == 0) << k;
    EXPECT_EQ(NamedAt(root, "Park lamp", H + 1) != nullptr, k % 4 == 1) << k;
  }
  // Section 0 would have a left lamp in a park, so its absence here is due to the biome.
  Node& meadow = quiet.Build(MeadowStage, 0);
  EXPECT_TRUE(Named(meadow, "Park lamp").empty());
}

TEST(SectionAssembly, BirdsCircleHighWithoutShadowsOverEveryEighthSection) {
  struct BirdCase {
    int32_t k;
    float height;
  };
  // All three numbers leave 3 when their size is divided by eight. The heights agree with 16 plus
  // the size mod 3: 3 gives 16, 11 gives 18 and -19 gives 17.
  for (const BirdCase& c : {BirdCase{3, 16}, BirdCase{11, 18}, BirdCase{-19, 17}}) {
    SCOPED_TRACE(c.k);
    SectionWorld quiet;
    Node& root = quiet.Build(MountainStage, c.k);
    const std::vector<Node*> birds = Named(root, "Bird");
    ASSERT_EQ(birds.size(), 1u);
    EXPECT_EQ(birds.front()->LocalPosition(), glm::vec3(-4, c.height, 0));
    const std::vector<engine::MeshRenderer*> renderers = Renderers(*birds.front());
    ASSERT_EQ(renderers.size(), 2u);
    // Both parts of the bird have to be switched off, as each has its own renderer.
    for (const engine::MeshRenderer* renderer : renderers) {
      EXPECT_FALSE(renderer->castShadows);
      EXPECT_FALSE(renderer->receiveShadows);
    }
    const auto* life = birds.front()->GetComponent<AmbientLife>();
    ASSERT_NE(life, nullptr);
    EXPECT_TRUE(life->air);
    EXPECT_EQ(life->world.Get(), &quiet.world());
    // A bird flies alone over its section, so its phase has no term for the side: section 11 has
    // 3.3.
    EXPECT_FLOAT_EQ(life->phase, static_cast<float>(c.k) * 0.3f);
  }
  SectionWorld quiet;
  for (const int32_t k : {0, 2, 4, 8, -4})
    EXPECT_TRUE(Named(quiet.Build(CityStage, k), "Bird").empty()) << k;
}

TEST(SectionAssembly, LaneStripesDashOncePerDividerEverySixUnits) {
  struct StripeCase {
    float length;
    std::vector<float> zs;
  };
  // The depths agree with a first dash 2 units in from the section's near edge and one every 6
  // after that: -3 + 2 = -1 for a length of 6, and -6 + 2 = -4, then 2, for 12. Sections of 6 laid
  // end to end therefore keep an even rhythm.
  for (const StripeCase& c : {StripeCase{6, {-1}}, StripeCase{12, {-4, 2}}}) {
    SCOPED_TRACE(c.length);
    SectionWorld quiet;
    Node& root = quiet.Build(CityStage, 1, -1, c.length);
    const std::vector<Node*> stripes = Surfaces(root, quiet.art().stripe);
    ASSERT_EQ(stripes.size(), 3 * c.zs.size());
    size_t n = 0;
    // The three dividers lie midway between neighbouring lane centres. The index n runs through
    // the strips in the order they were built, all dashes of one divider before the next.
    for (const float x : {-2.15f, 0.0f, 2.15f}) {
      for (const float z : c.zs) {
        const Node& stripe = *stripes[n++];
        EXPECT_NEAR(stripe.LocalPosition().x, x, 1e-5f);
        EXPECT_FLOAT_EQ(stripe.LocalPosition().y, 0.01f);
        EXPECT_FLOAT_EQ(stripe.LocalPosition().z, z);
        EXPECT_EQ(stripe.LocalScale(), glm::vec3(0.045f, 0.008f, 1.7f));
      }
    }
  }
}

TEST(SectionAssembly, BeachesAndMountainsTurnTwoGrassTuftsPerSide) {
  for (const int32_t stage : {BeachStage, MountainStage}) {
    SCOPED_TRACE(stage);
    SectionWorld quiet;
    Node& root = quiet.Build(stage, 1);
    const std::vector<Node*> tufts = Named(root, "Grass");
    ASSERT_EQ(tufts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      // The first two tufts belong to the left side. Flipping their sign turns every x into a
      // distance from the middle, so one range fits all four; a tuft on the wrong side comes out
      // negative and fails.
      const float x = tufts[i]->LocalPosition().x * (i < 2 ? -1.0f : 1.0f);
      EXPECT_GE(x, H + 0.4f);
      EXPECT_LE(x, H + 1.9f);
    }
    EXPECT_TRUE(Named(root, "Bush a").empty() && Named(root, "Bush b").empty());
  }
}

TEST(SectionAssembly, TheSameGeneratorStateRebuildsTheSameSections) {
  // Repeating a digest shows that no state leaks from one world into the next, and comparing two
  // seeds shows that the seed matters. The strings below then pin the layouts, so a changed place,
  // name or draw in any of the twelve sections calls for a new string.
  EXPECT_EQ(BiomeDigest(CityStage, 1), BiomeDigest(CityStage, 1));
  EXPECT_EQ(BiomeDigest(RiverStage, 1), BiomeDigest(RiverStage, 1));
  EXPECT_NE(BiomeDigest(RiverStage, 1), BiomeDigest(RiverStage, 2));
  EXPECT_EQ(BiomeDigest(CityStage, 1), "8add03a294d062d5");
  EXPECT_EQ(BiomeDigest(RiverStage, 1), "4f727cf3b7bd607f");
  EXPECT_EQ(BiomeDigest(MountainStage, 4), "38f488ab56bdfee7");
  EXPECT_EQ(BiomeDigest(BeachStage, 8), "9aef10c226e74204");
}

// A bare section must draw exactly what a built one draws, or a course
// learned from bare sections would put its items elsewhere: in every biome,
// with pits, and with a catalogue whose main items are sometimes missing
// (a missing house takes no hue, a missing tree no turn).
TEST(SectionAssembly, ABareSectionDrawsWhatABuiltOneDrawsAndKeepsOnlyItsPit) {
  for (const bool gaps : {false, true}) {
    // The stage constants are consecutive, so the loop visits all six biomes.
    for (int32_t stage = CityStage; stage <= MountainStage; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage) + (gaps ? " with gaps" : ""));
      SectionWorld built(11);
      SectionWorld bare(11);
      // Set after start-up, so both worlds begin alike and only the sections built below are bare.
      bare.world().flow.unseen = true;
      if (gaps) {
        for (SectionWorld* world : {&built, &bare}) {
          // Entries are emptied, not removed, so the lists keep their length and a choice among
          // them still draws from the same range.
          world->art().houses.back().Reset();
          world->art().trees.front().Reset();
          world->art().rocks.back().Reset();
        }
      }
      for (int32_t k = 0; k < 12; ++k) {
        const int32_t pitLane = k % 5 == 2 ? k % 4 : -1;
        const Node& full = built.Build(stage, k, pitLane);
        const Node& empty = bare.Build(stage, k, pitLane);
        // The comparison itself takes one number from each generator, which keeps the two in step
        // for the next section.
        EXPECT_EQ(bare.world().track.rng.Next(1000000), built.world().track.rng.Next(1000000))
            << "section " << k;
        EXPECT_EQ(empty.Position(), full.Position());
        if (pitLane < 0) {
          EXPECT_EQ(empty.ChildCount(), 0u) << "section " << k;
          continue;
        }
        // The pit is kept because it belongs to the course as an item, while road, ground and
        // scenery only matter to the eye.
        ASSERT_EQ(empty.ChildCount(), 1u) << "section " << k;
        const Node& pit = empty.Child(0);
        EXPECT_EQ(pit.Name(), "Pit");
        EXPECT_EQ(pit.Position(), Named(full, "Pit").front()->Position());
        EXPECT_EQ(pit.ChildCount(), 1u);  // its walls, never shown
      }
    }
  }
}

// Sections that stay in the scene: a failed build leaves only one on its way out.
size_t StandingSections(const engine::Scene& scene) {
  size_t count = 0;
  for (const Node* root : scene.RootNodes()) {
    // Sections have no parent, so looking through the scene's root nodes finds them.
    if (root->Name() == "Track section" && !root->IsDestroyPending()) ++count;
  }
  return count;
}

TEST(SectionAssembly, BadArgumentsThrowAndLeaveNoSection) {
  SectionWorld quiet;
  RunnerWorld& world = quiet.world();
  // Both counts are taken first because start-up may have left sections of its own; only a change
  // matters.
  const size_t chunks = world.track.chunks.size();
  const size_t sections = StandingSections(quiet.fixture.scene);
  // Lanes run from 0 to 3 and -1 means no pit, so 4 and -2 are the nearest values outside.
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(0, Length, 4), std::out_of_range);
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(0, Length, -2), std::out_of_range);
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(0, 0, -1), std::out_of_range);
  // Comparisons with a NaN are false, so a plain test for too small or too large would let it
  // through. That is why it is tried for the length and, further down, for the position.
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(0, std::nanf(""), -1), std::out_of_range);
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(0, 1e9f, -1), std::out_of_range);
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(std::nanf(""), Length, -1), std::out_of_range);
  EXPECT_THROW(RunnerWorldPeer(world).AddChunk(1e30f, Length, -1), std::out_of_range);
  // A section must not be listed before its arguments are accepted, or the world would hold a
  // chunk that was never finished.
  EXPECT_EQ(world.track.chunks.size(), chunks);
  EXPECT_EQ(StandingSections(quiet.fixture.scene), sections);
}

TEST(SectionAssembly, AMissingTemplateLeavesItsPlaceEmpty) {
  SectionWorld quiet;
  ArtLibrary& art = quiet.art();
  // Three ways of being missing: a list with no entries, a single model that is empty, and a list
  // whose only entry is empty. Each must leave a gap and let the rest of the section be built,
  // which the street lamp at the end confirms.
  art.houses.clear();
  art.curb.Reset();
  art.rocks = {ModelTemplate()};
  Node& root = quiet.Build(CityStage, 0, 1);
  EXPECT_TRUE(Named(root, "House a").empty() && Named(root, "House b").empty());
  EXPECT_TRUE(Named(root, "Curb").empty());
  EXPECT_EQ(Named(root, "Pit").front()->ChildCount(), 1u);  // the walls alone
  EXPECT_EQ(Named(root, "Street lamp").size(), 1u);
}

}  // namespace
}  // namespace qor

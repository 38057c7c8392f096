/*
 * Runs the roadside scenery behaviours through real scene frames and checks what they leave on
 * nodes, materials, meshes and lights. The walker and bird tests need a live run and so build a
 * world with WorldFixture, while the others use SceneryStage, a bare scene with a camera and a log
 * capture. Each test builds its nodes, sets the component fields, and runs at least one frame
 * before reading results, because the behaviours set themselves up in their first frame.
 * Destruction is deferred in the same way, so a frame also passes before a test checks that
 * something is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/primitive_meshes.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/mesh_renderer.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "support/log_capture.h"
#include "track/ambient_life.h"
#include "track/color_grade.h"
#include "track/growth_behaviours.h"
#include "track/lamp_life.h"
#include "track/owned_mesh.h"
#include "track/pit_guide.h"
#include "track/sapling_beacon.h"
#include "world/world_fixture.h"

namespace qor {
namespace {

using engine::Node;
using testing::WorldFixture;

// The AmbientLife expectations multiply by this as well, so it has to equal the step that
// WorldFixture::Frames uses.
constexpr float Dt = 1.0f / 60;

// A scene with a main camera behind and above the road, looking ahead.
struct SceneryStage {
  // Members are built in this order and destroyed in reverse, so the log captures from before the
  // scene exists until after it is gone, and the camera node can be created from a finished scene.
  testing::LogCapture log;
  engine::Scene scene;
  Node& camera = scene.CreateNode("Main Camera");

  // Pitch and yaw are both nonzero, so a behaviour that leaves its node unrotated cannot pass a
  // check that it faces the camera.
  SceneryStage() {
    camera.AddComponent<engine::Camera>().isMain = true;
    camera.SetPlacement({0.5f, 4, -6}, engine::Euler(12, 3, 0));
  }

  void Frames(int count, float dt = Dt) {
    for (int i = 0; i < count; ++i)
      scene.RunFrame(dt);
  }

  // Read after a frame, this is the clock value that the behaviours used in that frame, so the
  // expected sine waves can be computed from it directly.
  float Time() const { return static_cast<float>(scene.Clock().Time()); }
};

// A walker or bird beside the road, with an animated model below it.
struct Figure {
  Node& node;
  engine::Animator& animator;
  AmbientLife& life;

  // The initialisers rely on the member order: the node must exist before the model is parented to
  // it and before AmbientLife is added. World, kind and phase are set before any frame runs, so
  // the behaviour starts with them in place.
  Figure(engine::Scene& scene, RunnerWorld* world, bool air, float phase, glm::vec3 at)
      : node(scene.CreateNode(air ? "Bird" : "Walker")),
        animator(scene.CreateNode("Model", &node).AddComponent<engine::Animator>()),
        life(node.AddComponent<AmbientLife>()) {
    node.SetLocalPosition(at);
    life.world = world;
    life.air = air;
    life.phase = phase;
  }
};

// Offset from the walker's origin at a given phase: a pace of 2.6 units either way along z. Phase
// 0 is the middle of the walk and pi / 2 the far turning point.
glm::vec3 WalkerOffset(float phase) {
  return {0, 0, 2.6f * std::sin(phase)};
}

// Offset from the bird's origin: a level circle of radius 3, with a height wave that rises and
// falls twice per lap. Phase 0 gives (0, 0, 3), so the origin is the centre of the circle and not
// a point on it.
glm::vec3 BirdOffset(float phase) {
  return {3 * std::sin(phase), 0.7f * std::sin(2 * phase), 3 * std::cos(phase)};
}

// --- AmbientLife ------------------------------------------------------------

TEST(AmbientLife, StandsStillUntilTheRunIsLiveAndResumesFromTheSamePhase) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  const glm::vec3 origin(-8, 0, 30);
  Figure walker(fixture.scene, &world, false, -1, origin);

  // The start countdown.
  fixture.Frames(10);
  ASSERT_GT(world.flow.transition, 0);
  EXPECT_EQ(walker.life.phase, -1);
  // Phase -1 means an offset of 2.6 * sin(-1), about -2.19 on z. Finding the node exactly at its
  // origin shows that no offset is applied before the run is live.
  EXPECT_EQ(walker.life.Origin(), origin);
  EXPECT_EQ(walker.node.LocalPosition(), origin);
  EXPECT_EQ(walker.animator.Speed(), 0);

  fixture.PastCountdown();
  // Sampled here and not taken as -1, since the phase may already have advanced while
  // PastCountdown ran.
  const float live = walker.life.phase;
  fixture.Frames(30);
  // Half a second at 0.38 radians a second adds 0.19 to the phase.
  EXPECT_NEAR(walker.life.phase, live + 30 * Dt * 0.38f, 1e-5f);
  EXPECT_EQ(walker.node.LocalPosition(), origin + WalkerOffset(walker.life.phase));
  EXPECT_FLOAT_EQ(walker.animator.Speed(), 1.05f);

  world.flow.paused = true;
  const float frozen = walker.life.phase;
  const glm::vec3 stood = walker.node.LocalPosition();
  fixture.Frames(20);
  EXPECT_EQ(walker.life.phase, frozen);
  EXPECT_EQ(walker.node.LocalPosition(), stood);
  EXPECT_EQ(walker.animator.Speed(), 0);

  world.flow.paused = false;
  fixture.Frames(1);
  // Only this one frame is added, about 0.0063 radians; the 20 paused frames are not caught up.
  EXPECT_NEAR(walker.life.phase, frozen + Dt * 0.38f, 1e-6f);
  EXPECT_FLOAT_EQ(walker.animator.Speed(), 1.05f);

  // An ended run freezes it for good.
  world.rig.run->Lose();
  const float ended = walker.life.phase;
  fixture.Frames(5);
  EXPECT_EQ(walker.life.phase, ended);
  EXPECT_EQ(walker.animator.Speed(), 0);
}

TEST(AmbientLife, WithoutAWorldNothingMoves) {
  SceneryStage stage;
  // A null world counts as a run that is not live. At phase 0.5 a moving bird would stand about
  // 1.44 units off on x, so an unchanged position is a real check.
  Figure bird(stage.scene, nullptr, true, 0.5f, {3, 7, 20});
  stage.Frames(30);
  EXPECT_EQ(bird.life.phase, 0.5f);
  EXPECT_EQ(bird.node.LocalPosition(), glm::vec3(3, 7, 20));
  EXPECT_EQ(bird.animator.Speed(), 0);
  EXPECT_TRUE(stage.log.Lines().empty());
}

TEST(AmbientLife, BirdsCircleAndWalkersPaceFacingWhereTheyGo) {
  WorldFixture fixture;
  RunnerWorld& world = fixture.Start();
  fixture.PastCountdown();
  const glm::vec3 perch(2, 9, 40);
  const glm::vec3 verge(-7, 0, 18);
  // Created after the countdown, so both figures are live from their first frame and their phases
  // can be checked against exact totals at the end.
  Figure bird(fixture.scene, &world, true, 0, perch);
  Figure walker(fixture.scene, &world, false, 1, verge);

  for (int second = 0; second < 4; ++second) {
    fixture.Frames(60);
    SCOPED_TRACE(second);
    const glm::vec3 flown = bird.node.LocalPosition() - perch;
    // Sine and cosine of the same phase keep the level distance from the centre at 3 wherever the
    // bird is on its lap.
    EXPECT_NEAR(std::hypot(flown.x, flown.z), 3, 1e-4f);
    EXPECT_NEAR(flown.y, 0.7f * std::sin(2 * bird.life.phase), 1e-5f);
    EXPECT_EQ(bird.node.LocalPosition(), perch + BirdOffset(bird.life.phase));
    EXPECT_EQ(walker.node.LocalPosition(), verge + WalkerOffset(walker.life.phase));
  }
  // Four seconds at 0.25 radians a second bring the bird to phase 1. The walker goes from 1 to 1 +
  // 4 * 0.38 = 2.52, past its turning point at about 1.57.
  EXPECT_NEAR(bird.life.phase, 4 * 60 * Dt * 0.25f, 1e-4f);
  EXPECT_NEAR(walker.life.phase, 1 + 4 * 60 * Dt * 0.38f, 1e-4f);
  EXPECT_FLOAT_EQ(bird.animator.Speed(), 1);
  EXPECT_FLOAT_EQ(walker.animator.Speed(), 1.05f);

  // The turn lags a little behind the path but keeps up with it.
  const float p = bird.life.phase;
  // The derivative of BirdOffset by phase, which is the direction of flight. At phase 1 it is
  // about (1.62, -0.58, -2.52) before normalizing.
  const glm::vec3 along =
      glm::normalize(glm::vec3(3 * std::cos(p), 1.4f * std::cos(2 * p), -3 * std::sin(p)));
  // A dot product of 0.99 leaves about 8 degrees for the lag.
  EXPECT_GT(glm::dot(bird.node.Forward(), along), 0.99f);
  // The walker, past its turning point at phase pi / 2, heads back toward -z.
  ASSERT_GT(walker.life.phase, 1.6f);
  EXPECT_GT(glm::dot(walker.node.Forward(), glm::vec3(0, 0, -1)), 0.99f);
}

// --- LampLife ---------------------------------------------------------------

void ExpectSameFacing(const Node& a, const Node& b) {
  // Both axes are compared because equal forward vectors alone would let a roll about the view
  // direction through. The limit allows about a quarter of a degree.
  EXPECT_GT(glm::dot(a.Forward(), b.Forward()), 0.99999f);
  EXPECT_GT(glm::dot(a.Up(), b.Up()), 0.99999f);
}

// A lamp post: a 4-unit pole whose renderer stands on the lamp's node.
Node& MakeLamp(engine::Scene& scene, const glm::vec3& at, const engine::MaterialPtr& glow) {
  Node& lamp = scene.CreateNode("Lamp");
  lamp.SetPosition(at);
  Node& pole = scene.CreateNode("Pole", &lamp);
  pole.AddComponent<engine::MeshRenderer>(SharedPrimitiveMesh(engine::PrimitiveShape::Cube));
  pole.SetLocalScale({0.2f, 4, 0.2f});
  // The pole is set off from the lamp's own origin, so the tests can tell a glow placed from the
  // renderer's bounds from one placed at the lamp node.
  pole.SetLocalPosition({0.3f, 2, 0});
  lamp.AddComponent<LampLife>().glowMaterial = glow;
  return lamp;
}

TEST(LampLife, PutsAWarmGlowAndLightAtTheTopFacingTheCamera) {
  SceneryStage stage;
  const auto glowMaterial = std::make_shared<engine::Material>("Lamp glow");
  Node& lamp = MakeLamp(stage.scene, {-6, 0, 10}, glowMaterial);
  // The glow and its light do not exist until the component has run a frame.
  stage.Frames(1);

  const auto& life = *lamp.GetComponent<LampLife>();
  ASSERT_TRUE(life.Glow());
  Node& glow = *life.Glow();
  EXPECT_EQ(glow.Name(), "Warm lamp glow");
  EXPECT_EQ(glow.Parent(), &lamp);
  const glm::vec3 at = glow.Position();
  // The lamp's x of -6 plus the pole's offset of 0.3 gives -5.7. The pole reaches from y 0 to 4,
  // so the glow sits a quarter unit below its top.
  EXPECT_NEAR(at.x, -5.7f, 1e-5f);
  EXPECT_NEAR(at.y, 3.75f, 1e-5f);
  EXPECT_NEAR(at.z, 10, 1e-5f);
  EXPECT_EQ(glow.LocalScale(), glm::vec3(0.38f));
  ExpectSameFacing(glow, stage.camera);

  const auto* renderer = glow.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, LampLife::Quad());
  EXPECT_EQ(renderer->GetMaterial(), glowMaterial);

  ASSERT_TRUE(life.Bulb());
  const engine::Light& bulb = *life.Bulb();
  // The light shares the glow's node, so whatever moves the glow moves the light with it.
  EXPECT_EQ(&bulb.GetNode(), &glow);
  EXPECT_EQ(bulb.type, engine::LightType::Point);
  EXPECT_EQ(bulb.range, 5);
  EXPECT_FLOAT_EQ(bulb.intensity, 1.4f);
  EXPECT_EQ(bulb.color, (engine::Color{1, 0.8f, 0.42f, 1}));
  EXPECT_EQ(bulb.shadows, engine::LightShadows::None);
  EXPECT_TRUE(bulb.perVertex);

  // The camera turns; the glow follows it.
  stage.camera.SetRotation(engine::Euler(30, -20, 0));
  stage.Frames(1);
  ExpectSameFacing(glow, stage.camera);
  EXPECT_TRUE(stage.log.Lines().empty());
}

TEST(LampLife, OnlyLampsNearTheRunnerAreLit) {
  SceneryStage stage;
  Node& lamp = MakeLamp(stage.scene, {4, 0, 0}, nullptr);
  stage.Frames(1);
  const auto& life = *lamp.GetComponent<LampLife>();
  // The light is on strictly between z -6 and z 25. The cases straddle both ends: -6 and 25
  // themselves are dark, -5.99 and 24.99 are lit.
  const struct {
    float z;
    bool lit;
  } cases[] = {{-30, false},   {-6, false}, {-5.99f, true}, {0, true},
               {24.99f, true}, {25, false}, {60, false}};
  for (const auto& c : cases) {
    lamp.SetPosition({4, 0, c.z});
    stage.Frames(1);
    // The glow is a child of the lamp, so it follows the lamp although it was placed only once the
    // first frame ran.
    EXPECT_EQ(life.Glow()->Position().z, c.z);
    EXPECT_EQ(life.Bulb()->IsEnabled(), c.lit) << c.z;
    // The glow itself shows at any distance.
    EXPECT_TRUE(life.Glow()->GetComponent<engine::MeshRenderer>()->IsEnabled()) << c.z;
  }
}

TEST(LampLife, ALampWithoutRenderersGetsNeitherGlowNorLight) {
  SceneryStage stage;
  Node& lamp = stage.scene.CreateNode("Bare lamp");
  const auto& life = lamp.AddComponent<LampLife>();
  // Several frames run, so a glow added late, or a message logged on each frame, would show up
  // too.
  stage.Frames(3);
  EXPECT_FALSE(life.Glow());
  EXPECT_FALSE(life.Bulb());
  EXPECT_EQ(lamp.ChildCount(), 0u);
  EXPECT_TRUE(stage.log.Lines().empty());
}

TEST(LampLife, LampsShareOneGlowQuadRebuiltOnceDestroyed) {
  SceneryStage stage;
  Node& first = MakeLamp(stage.scene, {4, 0, 0}, nullptr);
  Node& second = MakeLamp(stage.scene, {-4, 0, 6}, nullptr);
  stage.Frames(1);
  const auto quadOf = [](const Node& lamp) {
    return lamp.GetComponent<LampLife>()->Glow()->GetComponent<engine::MeshRenderer>()->mesh;
  };
  EXPECT_EQ(quadOf(first), quadOf(second));

  // A unit square centred on its origin, so the glow's local scale of 0.38 is also its width and
  // height.
  const engine::MeshPtr quad = LampLife::Quad();
  EXPECT_EQ(quad->Vertices(),
            (std::vector<glm::vec3>{
                {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}));
  EXPECT_EQ(quad->Triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(quad->Uvs(), (std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(quad->Colors(), std::vector<engine::Color>(4, engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(quad->Normals().size(), 4u);

  // Destroying the mesh marks it dead while `quad` still holds the object. The shared pointer
  // inside LampLife is therefore not null, and Quad() has to test for liveness to know that it
  // must rebuild. Holding `quad` also keeps its address from being reused, which makes the
  // inequality below meaningful.
  quad->Destroy();
  const engine::MeshPtr rebuilt = LampLife::Quad();
  EXPECT_TRUE(engine::IsLive(rebuilt));
  EXPECT_NE(rebuilt, quad);
  EXPECT_EQ(LampLife::Quad(), rebuilt);
}

// --- PitGuide ---------------------------------------------------------------

TEST(PitGuide, WaitsToBeShownThenHoversOverThePitFacingTheCamera) {
  SceneryStage stage;
  const auto material = std::make_shared<engine::Material>("Planting guide");
  Node& pit = stage.scene.CreateNode("Pit");
  pit.SetPosition({1.075f, 0, 14});
  Node& arrow = stage.scene.CreateNode("Plant here arrow", &pit);
  arrow.AddComponent<PitGuide>().material = material;
  // Hidden before any frame has run, so the guide has not started and has not yet added its
  // renderer.
  arrow.SetActive(false);
  stage.Frames(2);
  EXPECT_EQ(arrow.GetComponent<engine::MeshRenderer>(), nullptr);

  arrow.SetActive(true);
  for (int frame = 0; frame < 40; ++frame) {
    stage.Frames(1);
    // The wave follows the scene clock and not the time since the arrow was shown, so the two
    // hidden frames count as well. The height stays between 1.47 and 1.83.
    EXPECT_NEAR(arrow.LocalPosition().y, 1.65f + 0.18f * std::sin(stage.Time() * 4), 1e-5f);
    EXPECT_EQ(arrow.LocalPosition().x, 0);
    EXPECT_EQ(arrow.LocalPosition().z, 0);
    // The arrow's forward axis points along the line from the camera to the arrow. Unlike the lamp
    // glow, which takes on the camera's own rotation, it therefore depends on where the arrow
    // stands.
    const glm::vec3 away = glm::normalize(arrow.Position() - stage.camera.Position());
    EXPECT_GT(glm::dot(arrow.Forward(), away), 0.99999f);
    EXPECT_NEAR(arrow.Right().y, 0, 1e-5f);  // upright: no roll
  }
  // The pit moves toward the runner; the arrow keeps turning to the camera.
  pit.SetPosition({1.075f, 0, 2});
  stage.Frames(1);
  EXPECT_GT(glm::dot(arrow.Forward(), glm::normalize(arrow.Position() - stage.camera.Position())),
            0.99999f);

  const auto* renderer = arrow.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, PitGuide::Arrow());
  EXPECT_EQ(renderer->GetMaterial(), material);
  EXPECT_FALSE(renderer->castShadows);
  EXPECT_FALSE(renderer->receiveShadows);
  EXPECT_TRUE(stage.log.Lines().empty());
}

TEST(PitGuide, WithoutACameraItOnlyBobs) {
  // Builds its own scene because SceneryStage always adds a main camera.
  testing::LogCapture log;
  engine::Scene scene;
  Node& pit = scene.CreateNode("Pit");
  Node& arrow = scene.CreateNode("Plant here arrow", &pit);
  const auto& guide = arrow.AddComponent<PitGuide>();
  scene.RunFrame(0.3f);
  EXPECT_FALSE(guide.GetCamera());
  // One frame of 0.3 s gives sin(1.2), about 0.93, and so a height of about 1.82.
  EXPECT_NEAR(arrow.LocalPosition().y, 1.65f + 0.18f * std::sin(0.3f * 4), 1e-5f);
  // The first argument is w, so this is the identity rotation.
  EXPECT_EQ(arrow.LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(PitGuide, ArrowIsOneSharedShaftAndHeadRebuiltOnceDestroyed) {
  const engine::MeshPtr arrow = PitGuide::Arrow();
  EXPECT_EQ(PitGuide::Arrow(), arrow);
  // Four vertices make the shaft's rectangle, drawn as two triangles, and three make the head.
  EXPECT_EQ(arrow->VertexCount(), 7u);
  EXPECT_EQ(arrow->Triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
  EXPECT_EQ(arrow->GetBounds().Min(), glm::vec3(-0.34f, -0.32f, 0));
  EXPECT_EQ(arrow->GetBounds().Max(), glm::vec3(0.34f, 0.5f, 0));
  arrow->Destroy();
  const engine::MeshPtr rebuilt = PitGuide::Arrow();
  EXPECT_TRUE(engine::IsLive(rebuilt));
  EXPECT_NE(rebuilt, arrow);
}

// --- SaplingBeacon ----------------------------------------------------------

struct Sapling {
  // The materials and the node are declared ahead of the renderer references because AddPart reads
  // them while the initialiser list is still running. Moving them below would use them before they
  // are constructed.
  engine::MaterialPtr leafMaterial = std::make_shared<engine::Material>("Leaves");
  engine::MaterialPtr barkMaterial = std::make_shared<engine::Material>("Bark", "Unlit");
  Node& node;
  engine::MeshRenderer& leaves;
  engine::MeshRenderer& moreLeaves;
  engine::MeshRenderer& bark;

  Sapling(engine::Scene& scene, const glm::vec3& at)
      : node(scene.CreateNode("Sapling")),
        leaves(AddPart(scene, "Leaves", leafMaterial)),
        moreLeaves(AddPart(scene, "More leaves", leafMaterial)),
        bark(AddPart(scene, "Trunk", barkMaterial)) {
    leafMaterial->SetMainColor(engine::Color{0.1f, 0.5f, 0.1f, 1});
    node.SetPosition(at);
    // Added after the parts, so all three renderers are in place when the beacon starts. Given no
    // stock, it destroys its copies when the sapling goes.
    node.AddComponent<SaplingBeacon>();
  }

  // Another sapling of `like`'s materials, its glow handed on through `stock`.
  Sapling(engine::Scene& scene, const Sapling& like, std::shared_ptr<SaplingGlowStock> stock)
      : leafMaterial(like.leafMaterial),
        barkMaterial(like.barkMaterial),
        node(scene.CreateNode("Sapling")),
        leaves(AddPart(scene, "Leaves", leafMaterial)),
        moreLeaves(AddPart(scene, "More leaves", leafMaterial)),
        bark(AddPart(scene, "Trunk", barkMaterial)) {
    node.AddComponent<SaplingBeacon>(std::move(stock));
  }

  // Refers to the beacon's own list, which goes with the sapling. A test that destroys the sapling
  // must first take the vector by value.
  const std::vector<engine::MaterialPtr>& Copies() const {
    return node.GetComponent<SaplingBeacon>()->Materials();
  }

  engine::MeshRenderer& AddPart(engine::Scene& scene, const char* name,
                                const engine::MaterialPtr& material) {
    return scene.CreateNode(name, &node)
        .AddComponent<engine::MeshRenderer>(SharedPrimitiveMesh(engine::PrimitiveShape::Sphere),
                                            material);
  }
};

TEST(SaplingBeacon, GlowsThroughMaterialCopiesOfItsOwn) {
  SceneryStage stage;
  Sapling sapling(stage.scene, {1.075f, 0.05f, 40});
  stage.Frames(1);

  const auto& beacon = *sapling.node.GetComponent<SaplingBeacon>();
  // Three renderers share two materials here, and still there are three copies.
  ASSERT_EQ(beacon.Materials().size(), 3u);
  // One copy a renderer, even where renderers shared a material.
  EXPECT_EQ(beacon.Materials()[0], sapling.leaves.GetMaterial());
  EXPECT_EQ(beacon.Materials()[1], sapling.moreLeaves.GetMaterial());
  EXPECT_EQ(beacon.Materials()[2], sapling.bark.GetMaterial());
  EXPECT_NE(sapling.leaves.GetMaterial(), sapling.moreLeaves.GetMaterial());
  EXPECT_NE(sapling.leaves.GetMaterial(), sapling.leafMaterial);

  for (const engine::MaterialPtr& copy : beacon.Materials()) {
    // The emission goes on every copy, the unlit bark included; only a copy that has a main colour
    // is recoloured as well.
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy->GetColor("_EmissionColor"), (engine::Color{0.12f, 0.8f, 0.02f, 1}));
  }
  EXPECT_EQ(sapling.leaves.GetMaterial()->MainColor(), (engine::Color{0.25f, 1, 0.08f, 1}));
  // A material without a main colour only gets the emission.
  EXPECT_FALSE(sapling.bark.GetMaterial()->HasColor("_Color"));
  EXPECT_EQ(sapling.bark.GetMaterial()->ShaderName(), "Unlit");

  // The shared originals are untouched.
  EXPECT_EQ(sapling.leafMaterial->MainColor(), (engine::Color{0.1f, 0.5f, 0.1f, 1}));
  EXPECT_FALSE(sapling.leafMaterial->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(sapling.barkMaterial->HasColor("_EmissionColor"));
  EXPECT_TRUE(stage.log.Lines().empty());
}

TEST(SaplingBeacon, BobsAboveWhereItStartedAndSpins) {
  SceneryStage stage;
  Sapling sapling(stage.scene, {1.075f, 0.05f, 40});
  for (int frame = 1; frame <= 90; ++frame) {
    stage.Frames(1);
    const glm::vec3 at = sapling.node.Position();
    // The centre is 0.2 above the starting height, here 0.25, and the bob reaches 0.16 either way,
    // so the sapling never dips below where it was placed.
    EXPECT_NEAR(at.y, 0.05f + 0.2f + 0.16f * std::sin(stage.Time() * 3.8f), 1e-5f);
    EXPECT_NEAR(at.x, 1.075f, 1e-5f);
    EXPECT_NEAR(at.z, 40, 1e-5f);
    // Spinning about its own vertical at 25 degrees a second.
    const float turned = std::atan2(sapling.node.Forward().x, sapling.node.Forward().z);
    // The spin already counts in the first frame, hence frames numbered from 1. After 90 frames it
    // has reached 37.5 degrees, far from the half turn where atan2 would wrap.
    EXPECT_NEAR(turned, frame * Dt * 25 * 3.14159265f / 180, 1e-4f);
    EXPECT_NEAR(sapling.node.Up().y, 1, 1e-5f);
  }
}

TEST(SaplingBeacon, DestroysItsCopiesWithTheSapling) {
  SceneryStage stage;
  Sapling sapling(stage.scene, {0, 0, 20});
  stage.Frames(1);
  // Copied by value, so the pointers outlive the component and the materials can still be asked
  // whether they are live.
  const std::vector<engine::MaterialPtr> copies =
      sapling.node.GetComponent<SaplingBeacon>()->Materials();
  ASSERT_EQ(copies.size(), 3u);
  copies[2]->Destroy();  // already gone: skipped

  sapling.node.Destroy();
  // Destroying the node takes effect only as the next frame runs, so until then the copies are
  // live, apart from the one destroyed by hand.
  for (const engine::MaterialPtr& copy : copies)
    EXPECT_TRUE(copy->IsLive() || copy == copies[2]);
  stage.Frames(1);
  for (const engine::MaterialPtr& copy : copies)
    EXPECT_FALSE(copy->IsLive());
  EXPECT_TRUE(sapling.leafMaterial->IsLive());
  EXPECT_TRUE(sapling.barkMaterial->IsLive());
  EXPECT_TRUE(stage.log.Lines().empty());
}

// A sapling gone hands its glowing copies to the stock, and the next sapling
// of the same materials, unchanged, glows through them with no new material.
TEST(SaplingBeacon, HandsItsCopiesOnThroughAStock) {
  SceneryStage stage;
  auto stock = std::make_shared<SaplingGlowStock>();
  // Serves as the source of the materials; its own beacon has no stock and puts nothing into the
  // shared one.
  Sapling first(stage.scene, {0, 0, 20});
  Sapling second(stage.scene, first, stock);
  stage.Frames(1);
  const std::vector<engine::MaterialPtr> copies = second.Copies();
  ASSERT_EQ(copies.size(), 3u);

  second.node.Destroy();
  stage.Frames(1);
  for (const engine::MaterialPtr& copy : copies) EXPECT_TRUE(copy->IsLive());
  // The size counts sets, one per sapling, and not single materials: three copies make one set.
  EXPECT_EQ(stock->Size(), 1u);

  Sapling third(stage.scene, first, stock);
  // Both saplings start in the same frame, and the check relies on the third, created earlier,
  // reaching the stock before this one.
  Sapling fourth(stage.scene, first, stock);  // none left for this one
  stage.Frames(1);
  // The very same objects come back in the same order, so each copy returns to the renderer
  // position it was made for.
  EXPECT_EQ(third.Copies(), copies);
  EXPECT_EQ(third.leaves.GetMaterial(), copies[0]);
  EXPECT_EQ(third.moreLeaves.GetMaterial(), copies[1]);
  EXPECT_EQ(third.bark.GetMaterial(), copies[2]);
  EXPECT_EQ(stock->Size(), 0u);
  ASSERT_EQ(fourth.Copies().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(fourth.Copies()[i], copies[i]);
    // Handed on or new, a copy holds the same values.
    EXPECT_EQ(fourth.Copies()[i]->Properties().Colors(), copies[i]->Properties().Colors());
    EXPECT_EQ(fourth.Copies()[i]->EnabledKeywords(), copies[i]->EnabledKeywords());
    EXPECT_EQ(fourth.Copies()[i]->ShaderName(), copies[i]->ShaderName());
  }
  EXPECT_EQ(third.leaves.GetMaterial()->MainColor(), (engine::Color{0.25f, 1, 0.08f, 1}));
  EXPECT_EQ(first.leafMaterial->MainColor(), (engine::Color{0.1f, 0.5f, 0.1f, 1}));
  EXPECT_TRUE(stage.log.Lines().empty());
}

// Sets made ahead from a model are taken by the first saplings of its
// materials, and glow as copies made by a sapling would.
TEST(SaplingBeacon, SetsStockedAheadServeTheFirstSaplings) {
  SceneryStage stage;
  auto stock = std::make_shared<SaplingGlowStock>();
  Sapling model(stage.scene, {0, 0, 20});
  // Called before any frame, while the model's renderers still carry the plain materials. Its own
  // beacon would have replaced them with glowing copies after one.
  stock->Stock(&model.node, 2);
  stock->Stock(nullptr, 3);  // no model: nothing
  EXPECT_EQ(stock->Size(), 2u);

  Sapling first(stage.scene, model, stock);
  Sapling own(stage.scene, {0, 0, 30});  // other materials: makes its own
  stage.Frames(1);
  // Two sets were stocked and one was taken by `first`; `own` has no stock to draw on.
  EXPECT_EQ(stock->Size(), 1u);
  ASSERT_EQ(first.Copies().size(), 3u);
  ASSERT_EQ(own.Copies().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.Copies()[i]->Properties().Colors(), own.Copies()[i]->Properties().Colors());
    EXPECT_EQ(first.Copies()[i]->EnabledKeywords(), own.Copies()[i]->EnabledKeywords());
    EXPECT_NE(first.Copies()[i], model.leafMaterial);
  }
  EXPECT_EQ(first.leaves.GetMaterial(), first.Copies()[0]);
  EXPECT_TRUE(stage.log.Lines().empty());
}

// Copies of a material changed since, or of other materials, are not handed
// on; the stale ones are destroyed, and what the stock holds goes with it.
TEST(SaplingBeacon, TakesNoCopiesOfChangedOrOtherMaterials) {
  SceneryStage stage;
  auto stock = std::make_shared<SaplingGlowStock>();
  Sapling first(stage.scene, {0, 0, 20});
  // Its materials have the same values as those of `first` but are separate objects. The sapling
  // made from them further down takes nothing from the stock, so equal values are not enough for a
  // match.
  Sapling other(stage.scene, {0, 0, 30});
  Sapling gone(stage.scene, first, stock);
  Sapling goneToo(stage.scene, first, stock);
  stage.Frames(1);
  // Both sets are copied from the materials of `first`, so the change to the bark below makes both
  // stale.
  const std::vector<engine::MaterialPtr> stale = gone.Copies();
  const std::vector<engine::MaterialPtr> kept = goneToo.Copies();
  gone.node.Destroy();
  goneToo.node.Destroy();
  stage.Frames(1);
  ASSERT_EQ(stock->Size(), 2u);

  Sapling unlike(stage.scene, other, stock);
  stage.Frames(1);
  EXPECT_EQ(stock->Size(), 2u);
  for (const engine::MaterialPtr& copy : unlike.Copies()) {
    EXPECT_NE(copy, stale[0]);
    EXPECT_NE(copy, kept[0]);
  }

  // Changes an original after it was copied. When `changed` then looks for a set, both stale ones
  // are destroyed and the stock drops from 2 to 0, instead of handing on bark with the old value.
  first.barkMaterial->SetFloat("_Smoothness", 0.5f);
  Sapling changed(stage.scene, first, stock);
  stage.Frames(1);
  EXPECT_EQ(stock->Size(), 0u);
  for (const engine::MaterialPtr& copy : stale) EXPECT_FALSE(copy->IsLive());
  for (const engine::MaterialPtr& copy : kept) EXPECT_FALSE(copy->IsLive());
  EXPECT_FLOAT_EQ(changed.bark.GetMaterial()->GetFloat("_Smoothness"), 0.5f);

  std::vector<engine::MaterialPtr> held = changed.Copies();
  held.insert(held.end(), unlike.Copies().begin(), unlike.Copies().end());
  changed.node.Destroy();
  unlike.node.Destroy();
  stage.Frames(1);
  EXPECT_EQ(stock->Size(), 2u);
  for (const engine::MaterialPtr& copy : held) EXPECT_TRUE(copy->IsLive());
  // This was the last reference, so the stock is destroyed on this line and takes its six copies
  // with it; no further frame is needed.
  stock.reset();  // the beacons that shared it are gone
  for (const engine::MaterialPtr& copy : held) EXPECT_FALSE(copy->IsLive());
  EXPECT_TRUE(first.leafMaterial->IsLive());
  EXPECT_TRUE(stage.log.Lines().empty());
}

// --- OwnedMesh --------------------------------------------------------------

// A dropped sapling falls back and aside along a parabola, spinning, shrinks
// after 0.6 s and is gone after 1.4 s.
TEST(FallingSapling, FallsSpinsShrinksAndGoes) {
  SceneryStage stage;
  Node& sapling = stage.scene.CreateNode("Dropped sapling");
  sapling.SetPosition({1, 1.5f, 0.3f});
  sapling.AddComponent<FallingSapling>();
  // Sums the frame steps as the fall should. After one second the expected position is (0.3, -0.5,
  // -2.7).
  float t = 0;
  // Its first frame starts it (the origin is where it was dropped) and moves it.
  for (int frame = 1; frame <= 83; ++frame) {
    stage.Frames(1);
    t += Dt;
    const glm::vec3 at = sapling.Position();
    EXPECT_NEAR(at.x, 1 - 0.7f * t, 1e-4f) << frame;
    EXPECT_NEAR(at.y, 1.5f - 2 * t * t, 1e-4f) << frame;
    EXPECT_NEAR(at.z, 0.3f - 3 * t, 1e-4f) << frame;
    if (t <= 0.6f) {
      EXPECT_FLOAT_EQ(sapling.LocalScale().x, 1) << frame;
    }
  }
  // 83 frames are about 1.383 s, so the scale should be near exp(-2.35), about 0.095. The wide
  // tolerance leaves room for a shrink applied in frame steps.
  EXPECT_NEAR(sapling.LocalScale().x, std::exp(-3 * (t - 0.6f)), 0.05f);  // shrinking
  const float turned = engine::SignedAngle(glm::vec3(1, 0, 0), sapling.Right(), glm::vec3(0, 0, 1));
  // About 166 degrees by now, still under the 180 at which the signed angle would wrap. The
  // absolute value leaves the direction of the spin open.
  EXPECT_NEAR(std::fabs(turned), t * 120, 0.5f);  // 120 degrees a second about its own z
  // The reference dangles once the node is destroyed, so its end is observed through a handle.
  const engine::NodeHandle handle = &sapling;
  stage.Frames(2);  // past 1.4 s
  EXPECT_FALSE(handle.IsLive());
}

TEST(OwnedMesh, DestroysItsObjectsMeshButNotSharedOnes) {
  SceneryStage stage;
  const auto own = std::make_shared<engine::Mesh>("Natural shoulder");
  Node& shoulder = stage.scene.CreateNode("Natural shoulder");
  shoulder.AddComponent<engine::MeshRenderer>(own);
  shoulder.AddComponent<OwnedMesh>();
  const engine::MeshPtr shared = SharedPrimitiveMesh(engine::PrimitiveShape::Cube);
  Node& verge = stage.scene.CreateNode("Verge");
  verge.AddComponent<engine::MeshRenderer>(shared);
  Node& bare = stage.scene.CreateNode("Bare");
  // OwnedMesh on an object without a renderer has no mesh to destroy and must end without logging
  // anything.
  bare.AddComponent<OwnedMesh>();
  stage.Frames(1);

  shoulder.Destroy();
  verge.Destroy();
  bare.Destroy();
  stage.Frames(1);
  // The local pointer keeps the mesh object in memory, so what is checked is that it was
  // destroyed, not that its last reference went away.
  EXPECT_FALSE(own->IsLive());
  EXPECT_TRUE(shared->IsLive());
  EXPECT_TRUE(stage.log.Lines().empty());
}

// --- QorColorGrade ----------------------------------------------------------

TEST(QorColorGrade, RunsOnePassThroughItsMaterialWhileItLives) {
  SceneryStage stage;
  auto& camera = *stage.camera.GetComponent<engine::Camera>();
  auto& grade = stage.camera.AddComponent<QorColorGrade>();
  const auto warm = std::make_shared<engine::Material>("Warm grade", "Grade");
  grade.material = warm;
  stage.Frames(2);
  std::vector<engine::ImagePass> passes = camera.ActiveImagePasses();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].material, warm);

  // Without a material the image is copied unchanged.
  grade.material = nullptr;
  stage.Frames(1);
  passes = camera.ActiveImagePasses();
  // The pass stays in the list with a null material; it ends only when the component itself is
  // destroyed.
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].material, nullptr);

  grade.Destroy();
  stage.Frames(1);
  EXPECT_TRUE(camera.ActiveImagePasses().empty());
  EXPECT_TRUE(stage.log.Lines().empty());
}

}  // namespace
}  // namespace qor

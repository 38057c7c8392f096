// What a person sees in the renderer's pictures of real runs, asked with
// tolerance for driver differences (no pixel-exact images): the sky, the
// road, the fog, a burst, the runner, the showcase, and two stages' looks.

#include "picture.h"

#include <gtest/gtest.h>

#include "course/stage_environment.h"
#include "engine/assets/primitive_meshes.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/mesh_renderer.h"
#include "render/extract.h"
#include "staged_run.h"
#include "support/runner_world_peer.h"

namespace qor::render {
namespace {

using engine::Color;
using testing::Distance;
using testing::Picture;
using testing::PixelOf;
using testing::StagedRun;

constexpr int Width = 108;  // a phone's shape, small enough to draw quickly
constexpr int Height = 240;

class PictureTest : public testing::PictureFixture {
 protected:
  Picture Render(const engine::Scene& scene) { return maker->Render(scene, Width, Height); }
};

TEST_F(PictureTest, TheTopRowsAreTheStagesSkyAndTheRoadLiesLowInTheMiddle) {
  for (const int stage : {1, 6}) {
    // Far enough into the stage that the ground's blend from the last one is behind.
    StagedRun run(stage, 3.0f, Width, Height);
    const StageEnvironment look = StageEnvironment::For(stage);
    const Picture picture = Render(run.Scene());
    testing::Keep(picture, "stage-" + std::to_string(stage));
    const Color top = picture.Mean(0.3f, 0.0f, 0.7f, 0.03f);
    EXPECT_LT(Distance(top, look.skyTop), 0.12f) << "stage " << stage;
    EXPECT_LT(Distance(top, look.skyTop), Distance(top, look.skyBottom)) << "stage " << stage;
    // Between the first and second lane, below the runner's shoulders.
    const Color road = picture.Mean(0.22f, 0.8f, 0.34f, 0.9f);
    EXPECT_LT(Distance(road, look.road), 0.16f) << "stage " << stage;
    EXPECT_LT(Distance(road, look.road), Distance(road, look.ground)) << "stage " << stage;
  }
}

TEST_F(PictureTest, FogThickensTowardTheHorizon) {
  StagedRun run(1, 0.5f, Width, Height);
  const Picture picture = Render(run.Scene());
  const Color fog = run.Scene().Render().fogColor;
  float previous = 10.0f;
  // Down the road between two lanes, from the runner out past the fog's end.
  for (const float z : {4.0f, 14.0f, 24.0f, 34.0f, 60.0f}) {
    const glm::vec3 at = PixelOf(run.Scene(), picture, {-2.15f + 0.5f, 0.0f, z});
    const float toFog =
        Distance(picture.MeanAround(static_cast<int>(at.x), static_cast<int>(at.y), 1), fog);
    EXPECT_LT(toFog, previous + 0.02f) << "at z " << z;
    previous = toFog;
  }
  EXPECT_LT(previous, 0.08f) << "past the fog's end the road is the fog's colour";
}

TEST_F(PictureTest, ABurstShowsWhereItWasFired) {
  StagedRun run(1, 0.5f, Width, Height);
  const glm::vec3 where(-1.6f, 1.0f, 7.0f);
  const Picture before = Render(run.Scene());
  RunnerWorldPeer(run.World()).Burst(where, {1, 0.25f, 0.08f, 1}, 65);
  run.Advance(0.05f);  // the particles fade in over their first moments
  const Picture after = Render(run.Scene());
  testing::Keep(after, "burst");
  const glm::vec3 at = PixelOf(run.Scene(), after, where);
  const Color lit = after.MeanAround(static_cast<int>(at.x), static_cast<int>(at.y), 3);
  const Color was = before.MeanAround(static_cast<int>(at.x), static_cast<int>(at.y), 3);
  EXPECT_GT(lit.r - was.r, 0.15f) << "the burst's red glow";
  // Far from it the picture is as it was.
  const Color away = after.Mean(0.7f, 0.05f, 0.9f, 0.1f);
  const Color awayBefore = before.Mean(0.7f, 0.05f, 0.9f, 0.1f);
  EXPECT_LT(Distance(away, awayBefore), 0.05f);
}

TEST_F(PictureTest, TheRunnerIsDrawnOverTheRoadInItsLane) {
  StagedRun run(1, 0.5f, Width, Height);
  const Picture picture = Render(run.Scene());
  const glm::vec3 runner = run.World().rig.runner->Position();
  const Color road = StageEnvironment::For(1).road;
  const glm::vec3 body = PixelOf(run.Scene(), picture, runner + glm::vec3(0, 1.1f, 0));
  EXPECT_NEAR(body.x / Width, 0.5f, 0.1f) << "the camera follows the runner's lane";
  EXPECT_GT(
      Distance(picture.MeanAround(static_cast<int>(body.x), static_cast<int>(body.y), 1), road),
      0.2f);
  // The same height in the lane two to the left is bare road.
  const glm::vec3 empty = PixelOf(run.Scene(), picture, runner + glm::vec3(-2.15f * 2, 0.05f, 0));
  EXPECT_LT(
      Distance(picture.MeanAround(static_cast<int>(empty.x), static_cast<int>(empty.y), 1), road),
      0.16f);
}

TEST_F(PictureTest, TheShowcaseCentresItsItem) {
  StagedRun run(1, 0.0f, Width, Height, R"({"preview":true,"product":"outfit-2"})");
  run.Advance(0.5f);
  const Picture picture = Render(run.Scene());
  testing::Keep(picture, "showcase");
  const Color background{0.055f, 0.11f, 0.12f, 1};
  EXPECT_LT(Distance(picture.Mean(0.4f, 0.0f, 0.6f, 0.04f), background), 0.05f);
  // The item's middle is the picture's, and it is drawn there.
  const engine::Node* display = run.World().loadout.display.Get();
  ASSERT_NE(display, nullptr);
  std::vector<engine::MeshRenderer*> renderers;
  display->GetComponentsInChildren(renderers);
  ASSERT_FALSE(renderers.empty());
  engine::Bounds box = renderers.front()->WorldBounds();
  for (const engine::MeshRenderer* renderer : renderers)
    box.Encapsulate(renderer->WorldBounds());
  const glm::vec3 middle = PixelOf(run.Scene(), picture, box.center);
  EXPECT_NEAR(middle.x / Width, 0.5f, 0.03f);
  EXPECT_NEAR(middle.y / Height, 0.5f, 0.03f);
  EXPECT_GT(Distance(picture.Mean(0.45f, 0.4f, 0.55f, 0.6f), background), 0.15f);
  // Above and below the item the plain background shows.
  const glm::vec3 top =
      PixelOf(run.Scene(), picture, box.center + glm::vec3(0, box.extents.y * 1.3f, 0));
  EXPECT_LT(
      Distance(picture.MeanAround(static_cast<int>(top.x), static_cast<int>(top.y), 1), background),
      0.06f);
}

TEST_F(PictureTest, ACityFrameAndABeachFrameDifferAsTheirLooksDo) {
  StagedRun city(1, 3.0f, Width, Height);
  StagedRun beach(5, 3.0f, Width, Height);
  const Picture a = Render(city.Scene());
  const Picture b = Render(beach.Scene());
  testing::Keep(a, "city");
  testing::Keep(b, "beach");
  // Warm sand against grey pavement along the right-hand verge.
  const Color cityVerge = a.Mean(0.85f, 0.6f, 1.0f, 0.75f);
  const Color beachVerge = b.Mean(0.85f, 0.6f, 1.0f, 0.75f);
  EXPECT_GT((beachVerge.r - beachVerge.b) - (cityVerge.r - cityVerge.b), 0.1f);
  const Color cityRoad = a.Mean(0.22f, 0.8f, 0.34f, 0.9f);
  const Color beachRoad = b.Mean(0.22f, 0.8f, 0.34f, 0.9f);
  EXPECT_LT(Distance(beachRoad, StageEnvironment::For(5).road),
            Distance(beachRoad, StageEnvironment::For(1).road));
  EXPECT_LT(Distance(cityRoad, StageEnvironment::For(1).road),
            Distance(cityRoad, StageEnvironment::For(5).road));
}

// Two cubes of one shared white material, one with a red override of its own:
// the override colours that cube alone.
TEST_F(PictureTest, ARenderersOverrideWinsOverTheSharedMaterial) {
  engine::Scene scene;
  scene.GetDisplay().SetResolution(Width, Height);
  auto& camera = scene.CreateNode("Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = {0, 0, 0, 1};
  scene.Render().ambientSky = scene.Render().ambientEquator =
      scene.Render().ambientGround = {1, 1, 1, 1};
  const auto white = std::make_shared<engine::Material>("White", engine::shaders::Unlit);
  white->SetMainColor({0.9f, 0.9f, 0.9f, 1});
  const auto mesh = engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube);
  engine::Node& left = scene.CreateNode("Left");
  left.SetPosition({-0.8f, 0, 5});
  left.AddComponent<engine::MeshRenderer>(mesh, white);
  engine::Node& right = scene.CreateNode("Right");
  right.SetPosition({0.8f, 0, 5});
  right.AddComponent<engine::MeshRenderer>(mesh, white)
      .propertyOverrides.SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});

  const Picture picture = Render(scene);
  const glm::vec3 l = PixelOf(scene, picture, left.Position());
  const glm::vec3 r = PixelOf(scene, picture, right.Position());
  const Color leftColor = picture.MeanAround(static_cast<int>(l.x), static_cast<int>(l.y), 2);
  const Color rightColor = picture.MeanAround(static_cast<int>(r.x), static_cast<int>(r.y), 2);
  EXPECT_LT(Distance(leftColor, {0.9f, 0.9f, 0.9f, 1}), 0.12f);
  EXPECT_LT(Distance(rightColor, {0.9f, 0.1f, 0.1f, 1}), 0.12f);
  EXPECT_EQ(white->MainColor(), (Color{0.9f, 0.9f, 0.9f, 1})) << "the shared material is untouched";
}

// A mesh refilled in place after it was drawn is drawn as it is now: the
// renderer keeps a mesh on the GPU by its address and sends it again once its
// revision moved on (a pooled road section's hill is refilled so).
TEST_F(PictureTest, AMeshRefilledInPlaceIsDrawnAnew) {
  engine::Scene scene;
  scene.GetDisplay().SetResolution(Width, Height);
  auto& camera = scene.CreateNode("Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = {0, 0, 0, 1};
  scene.Render().ambientSky = scene.Render().ambientEquator =
      scene.Render().ambientGround = {1, 1, 1, 1};
  const auto white = std::make_shared<engine::Material>("White", engine::shaders::Unlit);
  white->SetMainColor({0.9f, 0.9f, 0.9f, 1});
  // A square across x0..x0+1, both ways round so that either side shows.
  const auto square = [](float x0) {
    return std::vector<glm::vec3>{{x0, -0.5f, 5}, {x0, 0.5f, 5}, {x0 + 1, 0.5f, 5},
                                  {x0 + 1, -0.5f, 5}};
  };
  const auto mesh = std::make_shared<engine::Mesh>("Refilled square");
  mesh->SetVertices(square(-1.5f));
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
  mesh->RecalculateNormals();
  scene.CreateNode("Square").AddComponent<engine::MeshRenderer>(mesh, white);
  const glm::vec3 left(-1, 0, 5);
  const glm::vec3 right(1, 0, 5);
  const auto colourAt = [&scene](const Picture& picture, const glm::vec3& at) {
    const glm::vec3 p = PixelOf(scene, picture, at);
    return picture.MeanAround(static_cast<int>(p.x), static_cast<int>(p.y), 2);
  };

  const Picture before = Render(scene);
  EXPECT_LT(Distance(colourAt(before, left), {0.9f, 0.9f, 0.9f, 1}), 0.12f);
  EXPECT_LT(Distance(colourAt(before, right), {0, 0, 0, 1}), 0.05f);

  mesh->CopyVertices(square(0.5f));
  mesh->RecalculateNormals();
  const Picture after = Render(scene);
  EXPECT_LT(Distance(colourAt(after, left), {0, 0, 0, 1}), 0.05f);
  EXPECT_LT(Distance(colourAt(after, right), {0.9f, 0.9f, 0.9f, 1}), 0.12f);

  // Drawn again unchanged, it stays where it is.
  const Picture again = Render(scene);
  EXPECT_EQ(again.rgba, after.rgba);
}

// Small meshes that carry no normals of their own are lit by their faces
// whether they are merged on the CPU or drawn by themselves: two such boxes
// of one paint (merged) show the sun on their faces toward it as brightly
// as a box with its normals drawn alone.
TEST_F(PictureTest, SmallMeshesWithoutNormalsAreLitByTheirFacesWhenMerged) {
  engine::Scene scene;
  scene.GetDisplay().SetResolution(Width, Height);
  auto& camera = scene.CreateNode("Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.clear = engine::CameraClear::SolidColor;
  camera.backgroundColor = {0, 0, 0, 1};
  scene.Render().ambientSky = scene.Render().ambientEquator =
      scene.Render().ambientGround = {0.1f, 0.1f, 0.1f, 1};
  // The sun shines the way the camera looks: the faces toward the camera are lit.
  scene.CreateNode("Sun").AddComponent<engine::Light>(engine::LightType::Directional);

  const auto cube = engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube);
  const auto bare = [&cube](float scale) {
    auto mesh = std::make_shared<engine::Mesh>("Bare box");
    std::vector<glm::vec3> vertices = cube->Vertices();
    for (glm::vec3& v : vertices)
      v *= scale;
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(cube->Triangles());
    return mesh;
  };
  const auto paint = [](const char* name) {
    auto material = std::make_shared<engine::Material>(name, engine::shaders::Lit);
    material->SetMainColor({0.8f, 0.8f, 0.8f, 1});
    return material;
  };
  const auto merged = paint("Merged");
  const auto alone = paint("Alone");
  const auto put = [&scene](const glm::vec3& at, engine::MeshPtr mesh,
                            engine::MaterialPtr material) {
    engine::Node& node = scene.CreateNode("Box");
    node.SetPosition(at);
    node.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return &node;
  };
  const engine::Node* left = put({-0.8f, 1.2f, 6}, bare(1.0f), merged);
  put({0.8f, 1.2f, 6}, bare(0.9f), merged);
  const engine::Node* reference = put({0, -1.2f, 6}, cube, alone);

  DrawList list;
  Extractor().Extract(scene, list);
  ASSERT_EQ(list.opaqueBatches.size(), 2u);
  EXPECT_TRUE(list.opaqueBatches[0].merged || list.opaqueBatches[1].merged);

  const Picture picture = Render(scene);
  testing::Keep(picture, "merged-without-normals");
  const auto around = [&](const engine::Node* node) {
    const glm::vec3 p = PixelOf(scene, picture, node->Position() - glm::vec3(0, 0, 0.5f));
    return picture.MeanAround(static_cast<int>(p.x), static_cast<int>(p.y), 2);
  };
  const Color lit = around(reference);
  EXPECT_GT(lit.r, 0.5f) << "the reference box faces the sun";
  EXPECT_LT(Distance(around(left), lit), 0.05f);
}

// The host's overlay goes on top of the graded frame, in output pixels from
// the top left, blended by its colour's alpha times the atlas's coverage.
TEST_F(PictureTest, TheOverlayIsDrawnLastOverTheFrame) {
  StagedRun run(1, 0.5f, Width, Height);
  OverlayAtlas atlas;
  atlas.width = 2;
  atlas.height = 1;
  atlas.coverage = {255, 0};  // one covered texel, one empty
  atlas.version = 1;
  Overlay overlay;
  overlay.atlas = &atlas;
  const auto quad = [](float x0, float y0, float u, Color color) {
    return OverlayQuad{x0, y0, x0 + 20, y0 + 20, u, 0.5f, u, 0.5f, color};
  };
  overlay.quads = {quad(4, 4, 0.25f, {1, 0, 0, 1}),      // solid red, top left
                   quad(30, 4, 0.25f, {0, 0, 1, 0.5f}),  // half blue over the sky
                   quad(60, 4, 0.75f, {1, 1, 0, 1}),     // samples the empty texel
                   quad(12, 12, 0.25f, {0, 1, 0, 1})};   // drawn after the red, over it
  const Picture bare = Render(run.Scene());
  const Picture covered = maker->Render(run.Scene(), Width, Height, &overlay);
  EXPECT_LT(Distance(covered.MeanAround(7, 7, 1), {1, 0, 0, 1}), 0.05f);
  EXPECT_LT(Distance(covered.MeanAround(20, 20, 1), {0, 1, 0, 1}), 0.05f);
  const Color sky = bare.MeanAround(40, 14, 1);
  const Color half{sky.r * 0.5f, sky.g * 0.5f, sky.b * 0.5f + 0.5f, 1};
  EXPECT_LT(Distance(covered.MeanAround(40, 14, 1), half), 0.06f);
  EXPECT_LT(Distance(covered.MeanAround(70, 14, 1), bare.MeanAround(70, 14, 1)), 0.02f);
  EXPECT_LT(Distance(covered.MeanAround(54, 120, 2), bare.MeanAround(54, 120, 2)), 0.02f)
      << "nothing else changes";
}

}  // namespace
}  // namespace qor::render

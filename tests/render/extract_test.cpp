// The extract step without a GPU: what the camera sees becomes draws, what
// repeats is merged, blended surfaces go into their passes far to near,
// generated geometry stands in for particles and lines, and a real run's
// frames stay within the draw budget.

#include "render/extract.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <iterator>
#include <new>
#include <utility>

#include "engine/assets/primitive_meshes.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/components/line_renderer.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/particle_system.h"
#include "engine/core/log.h"
#include "staged_run.h"

namespace qor::render {
namespace {

using engine::BlendMode;
using engine::Material;
using engine::MaterialPtr;
using engine::Node;

// A camera at the origin looking down +z with fog ending 50 units out.
class ExtractTest : public ::testing::Test {
 protected:
  // The far plane lies at 200, well beyond the fog's end at 50, so in these tests it is the fog
  // that decides how far things are drawn.
  ExtractTest() {
    scene.GetDisplay().SetResolution(200, 100);
    auto& camera = scene.CreateNode("Camera").AddComponent<engine::Camera>();
    camera.fieldOfView = 60;
    camera.nearClip = 0.1f;
    camera.farClip = 200;
    camera.isMain = true;
    scene.Render().fog = true;
    scene.Render().fogStart = 10;
    scene.Render().fogEnd = 50;
  }

  // The default cube is one shared mesh, which lets boxes of the same material merge. The renderer
  // is returned so that a test can add overrides or reach its node.
  engine::MeshRenderer& Put(
      const glm::vec3& at, const MaterialPtr& material,
      engine::MeshPtr mesh = engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube)) {
    Node& node = scene.CreateNode("Box");
    node.SetPosition(at);
    return node.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
  }

  // Each call fills a fresh list, but the extractor is the same throughout a test, so what it has
  // noted about materials carries over from frame to frame. Draws hold plain pointers to
  // materials, which must therefore outlive the list.
  DrawList Extract() {
    DrawList list;
    extractor.Extract(scene, list);
    return list;
  }

  engine::Scene scene;
  Extractor extractor;
  MaterialPtr stone = std::make_shared<Material>("Stone", engine::shaders::Lit);
};

TEST_F(ExtractTest, DrawsOnlyWhatTheCameraSeesBeforeTheFogEnds) {
  Put({0, 0, 10}, stone);     // ahead
  Put({0, 0, -10}, stone);    // behind
  Put({40, 0, 10}, stone);    // far off to the side
  Put({0, 0, 70}, stone);     // inside the view but past the fog's end
  Put({0, 0, 49.8f}, stone);  // reaches into the fog's last unit
  // This box stands in plain view, so only its inactive node can keep it out of the list.
  Node& hidden = Put({0, 0, 12}, stone).GetNode();
  hidden.SetActive(false);

  const DrawList list = Extract();
  ASSERT_TRUE(list.hasCamera);
  // The nearer of the far plane and the fog's end wins: 50 rather than 200.
  EXPECT_EQ(list.camera.drawDistance, 50.0f);
  ASSERT_EQ(list.opaque.size(), 2u);
  // Adding the two depths leaves the order of the draws open. 10 + 49.8 gives 59.8, whereas the
  // hidden box at 12 in place of the one at 10 would give 61.8.
  EXPECT_FLOAT_EQ(list.opaque[0].world[3].z + list.opaque[1].world[3].z, 10.0f + 49.8f);
  EXPECT_EQ(list.renderWidth, 200);
  EXPECT_EQ(list.renderHeight, 100);
}

// Fog that ends before the near clip still leaves the near clip's depth to
// draw: a mesh across it is drawn, not culled by a far plane behind the eye.
TEST_F(ExtractTest, FogEndingBeforeTheNearClipStillDrawsAtTheNearClip) {
  for (const float fogEnd : {0.0f, -3.0f}) {
    SCOPED_TRACE(fogEnd);
    scene.Render().fogStart = fogEnd - 1;
    scene.Render().fogEnd = fogEnd;
    Node& box = Put({0, 0, 0.55f}, stone).GetNode();  // 0.05 to 1.05 deep
    const DrawList list = Extract();
    EXPECT_FLOAT_EQ(list.camera.drawDistance, 0.1f);
    EXPECT_EQ(list.opaque.size(), 1u);
    box.SetActive(false);
  }
}

// Of the lamps in view the shader takes the eight nearest the camera,
// whatever order the scene lists them in; lamps out of view take no place.
TEST_F(ExtractTest, OfMoreThanEightLampsInViewTheEightNearestAreKept) {
  const auto lamp = [this](const glm::vec3& at) {
    Node& node = scene.CreateNode("Lamp");
    node.SetPosition(at);
    engine::Light& light = node.AddComponent<engine::Light>(engine::LightType::Point);
    light.range = 2;
  };
  lamp({0, 0, -6});  // behind the camera: nearer than all, but out of view
  const float depths[] = {28, 8, 40, 4, 36, 16, 24, 12, 32, 20};
  for (size_t i = 0; i < std::size(depths); ++i)
    lamp({i % 2 == 0 ? 2.0f : -2.0f, 1, depths[i]});

  const DrawList list = Extract();
  ASSERT_EQ(list.pointLights.size(), 8u);
  for (size_t i = 0; i < list.pointLights.size(); ++i)
    EXPECT_FLOAT_EQ(list.pointLights[i].position.z, 4.0f * static_cast<float>(i + 1)) << i;
}

TEST_F(ExtractTest, RepeatedMeshesMergeIntoOneInstancedBatch) {
  const MaterialPtr paint = std::make_shared<Material>("Paint", engine::shaders::Lit);
  for (int i = 0; i < 5; ++i)
    Put({static_cast<float>(i) - 2, 0, 10}, stone);
  // This one has the same mesh but another material, so it needs a batch of its own.
  Put({0, 2, 10}, paint);
  // A renderer with an override of its own cannot share the batch.
  Put({0, -2, 10}, stone).propertyOverrides.SetColor("_Color", {1, 0, 0, 1});
  // "_Hue" alone is carried per instance, so houses still merge.
  Put({3, 2, 10}, stone).propertyOverrides.SetFloat("_Hue", 0.25f);

  const DrawList list = Extract();
  ASSERT_EQ(list.opaque.size(), 8u);
  std::vector<uint32_t> counts;
  for (const Batch& batch : list.opaqueBatches)
    counts.push_back(batch.count);
  std::sort(counts.begin(), counts.end());
  // Five plain boxes and the one with its own hue make the batch of 6; the other paint and the
  // colour override stand alone, which accounts for all 8 draws. The counts are sorted because the
  // order of batches is not part of the check.
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 6}));
  int withOverrides = 0;
  float hues = 0;
  for (const MeshDraw& draw : list.opaque) {
    // A renderer that overrides only its hue has no overrides on its draw, since the hue travels
    // in the draw itself. That leaves one draw with the pointer set.
    if (draw.overrides != nullptr) {
      ++withOverrides;
      EXPECT_EQ(draw.overrides->GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
    }
    hues += draw.hue;
  }
  EXPECT_EQ(withOverrides, 1);
  EXPECT_FLOAT_EQ(hues, 0.25f);
}

TEST_F(ExtractTest, TheRenderersHueWinsOverTheSharedMaterials) {
  // The first box takes the material's 0.5 and the second its own 0.125, together 0.625. Were the
  // material to win, the sum would be 1.
  stone->SetFloat("_Hue", 0.5f);
  Put({0, 0, 10}, stone);
  Put({1, 0, 10}, stone).propertyOverrides.SetFloat("_Hue", 0.125f);
  const DrawList list = Extract();
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_FLOAT_EQ(list.opaque[0].hue + list.opaque[1].hue, 0.625f);
}

TEST_F(ExtractTest, BlendedSurfacesGoInTheirPassesFarToNear) {
  const MaterialPtr shield = std::make_shared<Material>("Shield", engine::shaders::Transparent);
  shield->SetBlendMode(BlendMode::AlphaBlend);
  const MaterialPtr glow = std::make_shared<Material>("Glow", engine::shaders::Glow);
  glow->SetBlendMode(BlendMode::Additive);
  // The boxes are added out of order, with both materials mixed, so the expected order can only
  // come from sorting.
  Put({0, 0, 8}, glow);
  Put({0, 0, 5}, shield);
  Put({0, 0, 20}, shield);
  Put({0, 0, 30}, glow);
  Put({0, 0, 12}, stone);

  const DrawList list = Extract();
  ASSERT_EQ(list.opaque.size(), 1u);
  ASSERT_EQ(list.blended.size(), 4u);
  // The pass comes before the depth: the glow at 30 is the farthest of all, yet follows the shield
  // at 5. Within a pass the far ones come first, because alpha blending needs what lies behind to
  // be drawn already.
  const std::vector<std::pair<Pass, float>> expected = {
      {Pass::Transparent, 20}, {Pass::Transparent, 5}, {Pass::Additive, 30}, {Pass::Additive, 8}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.blended[i].pass, expected[i].first) << i;
    EXPECT_FLOAT_EQ(list.blended[i].world[3].z, expected[i].second) << i;
  }
}

// Two glasses side by side at one depth: which is drawn over the other must
// not follow where their materials happen to sit in memory, or a picture
// changes with nothing but the process's allocations.
TEST_F(ExtractTest, BlendedSurfacesAtOneDepthKeepTheOrderTheyWereMadeIn) {
  MaterialPtr low = std::make_shared<Material>("Glass", engine::shaders::Transparent);
  MaterialPtr high = std::make_shared<Material>("Glass", engine::shaders::Transparent);
  if (high.get() < low.get()) std::swap(low, high);
  for (const MaterialPtr& glass : {low, high})
    glass->SetBlendMode(BlendMode::AlphaBlend);
  for (const bool higherFirst : {false, true}) {
    SCOPED_TRACE(higherFirst ? "the later material made first" : "the earlier material made first");
    Node& left = Put({-1, 0, 10}, higherFirst ? high : low).GetNode();
    Node& right = Put({1, 0, 10}, higherFirst ? low : high).GetNode();
    const DrawList list = Extract();
    ASSERT_EQ(list.blended.size(), 2u);
    EXPECT_FLOAT_EQ(list.blended[0].world[3].x, -1);
    EXPECT_FLOAT_EQ(list.blended[1].world[3].x, 1);
    left.Destroy();
    right.Destroy();
    scene.RunFrame(0);
  }
}

// The same for opaque surfaces: two boxes at one depth, where the one drawn
// first shows wherever they meet, come in the order their materials were
// made in. The second material is most likely made where a freed one was,
// below the first in memory, which an order by address would put first.
TEST_F(ExtractTest, OpaqueSurfacesFollowTheOrderTheirMaterialsWereMadeIn) {
  auto freed = std::make_shared<Material>("Freed", engine::shaders::Lit);
  const MaterialPtr first = std::make_shared<Material>("First", engine::shaders::Lit);
  freed.reset();
  const MaterialPtr second = std::make_shared<Material>("Second", engine::shaders::Lit);
  first->SetMainColor(engine::Color{1, 0, 0, 1});
  second->SetMainColor(engine::Color{0, 0, 1, 1});
  for (const bool secondFirst : {false, true}) {
    SCOPED_TRACE(secondFirst ? "the second material's box made first" : "the first's box made first");
    Node& one = Put({-1, 0, 10}, secondFirst ? second : first).GetNode();
    Node& other = Put({1, 0, 10}, secondFirst ? first : second).GetNode();
    const DrawList list = Extract();
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].material, first.get());
    EXPECT_EQ(list.opaque[1].material, second.get());
    one.Destroy();
    other.Destroy();
    scene.RunFrame(0);
  }
}

TEST_F(ExtractTest, ParticlesAndLinesBecomeCameraFacingGeometry) {
  const MaterialPtr glow = std::make_shared<Material>("Glow", engine::shaders::Glow);
  glow->SetBlendMode(BlendMode::Additive);
  // With emission and playing on awake off, the three particles of Emit are the only ones, and
  // without speed they stay at the node.
  engine::ParticleSettings settings;
  settings.playOnAwake = false;
  settings.emission = false;
  settings.startSpeed = 0;
  settings.startSize = 0.5f;
  settings.material = glow;
  Node& burst = scene.CreateNode("Burst");
  burst.SetPosition({0, 0, 10});
  burst.AddComponent<engine::ParticleSystem>(settings).Emit(3);

  auto& line = scene.CreateNode("Ring").AddComponent<engine::LineRenderer>();
  line.points = {{-1, 0, 6}, {1, 0, 6}, {1, 1, 6}};
  // Closing the loop adds a segment from the last point back to the first, so three points give
  // three segments rather than two.
  line.loop = true;
  line.material = glow;

  const DrawList list = Extract();
  ASSERT_EQ(list.generated.size(), 2u);
  size_t vertices = 0;
  for (const GeneratedDraw& draw : list.generated) {
    EXPECT_EQ(draw.pass, Pass::Additive);
    EXPECT_EQ(draw.material, glow.get());
    vertices += draw.vertexCount;
  }
  // Each quad is two triangles of three vertices: 3 * 6 = 18 for the particles and 18 for the
  // ring.
  EXPECT_EQ(vertices, 3u * 6 + 3u * 6) << "two triangles a particle and a segment";
  // A particle's quad faces the camera: all its corners are equally far ahead.
  const GeneratedDraw& particles =
      list.generated[0].depth > list.generated[1].depth ? list.generated[0] : list.generated[1];
  // The particles are told from the ring by depth, as the burst is 10 units ahead and the ring 6.
  // All generated draws share one vertex array, so the first particle's six vertices start at the
  // draw's firstVertex.
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(list.generatedVertices[particles.firstVertex + i].position.z, 10.0f, 0.3f);
  }
}

TEST_F(ExtractTest, EachDrawCarriesTheFamilyItIsDrawnWith) {
  struct Case {
    const char* shader;
    engine::ShaderFamily family;
  };
  // The unknown shader makes the extractor log a note; this sink swallows it for as long as it is
  // in scope.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  // Only a shader meant for surfaces keeps its own family. An unknown one, and the sky and colour
  // grade shaders when put on a mesh, fall back to Lit.
  for (const Case& c : {Case{engine::shaders::Ground, engine::ShaderFamily::Ground},
                        Case{engine::shaders::LitHue, engine::ShaderFamily::LitHue},
                        Case{"Somebody/Toon", engine::ShaderFamily::Lit},
                        Case{engine::shaders::Sky, engine::ShaderFamily::Lit},
                        Case{engine::shaders::ColorGrade, engine::ShaderFamily::Lit}}) {
    Node& node = scene.CreateNode("Surface");
    node.SetPosition({0, 0, 10});
    node.AddComponent<engine::MeshRenderer>(
        engine::SharedPrimitiveMesh(engine::PrimitiveShape::Cube),
        std::make_shared<Material>("Surface", c.shader));
    const DrawList list = Extract();
    ASSERT_EQ(list.opaque.size(), 1u) << c.shader;
    EXPECT_EQ(list.opaque[0].family, c.family) << c.shader;
    // Without this the surfaces of earlier rounds would still be extracted, and the next round
    // would find more than one draw.
    node.SetActive(false);
  }
  // Generated geometry without a material is drawn as a soft glow.
  auto& line = scene.CreateNode("Ring").AddComponent<engine::LineRenderer>();
  // Two points without a loop make a single segment, and the material is left unset on purpose.
  line.points = {{-1, 0, 6}, {1, 0, 6}};
  const DrawList list = Extract();
  ASSERT_EQ(list.generated.size(), 1u);
  EXPECT_EQ(list.generated[0].family, engine::ShaderFamily::Glow);
}

TEST_F(ExtractTest, TheSkyIsDrawnOnlyWhenTheCameraClearsToALiveSky) {
  const MaterialPtr sky = std::make_shared<Material>("Sky", engine::shaders::Sky);
  engine::Camera& camera = *scene.MainCamera();
  // Counted before any sky is set, this is the base against which a drawn sky must add exactly one
  // call.
  const size_t withoutSky = DrawCallCount(Extract());
  struct Case {
    const char* what;
    MaterialPtr material;
    engine::CameraClear clear;
    bool drawn;
  };
  // The camera must clear to the sky and the material must be there and use the sky shader; every
  // case after the first breaks one of these conditions.
  for (const Case& c : {Case{"a sky", sky, engine::CameraClear::Sky, true},
                        Case{"a colour clear", sky, engine::CameraClear::SolidColor, false},
                        Case{"no sky material", nullptr, engine::CameraClear::Sky, false},
                        Case{"a surface as the sky", stone, engine::CameraClear::Sky, false}}) {
    scene.Render().skyMaterial = c.material;
    camera.clear = c.clear;
    const DrawList list = Extract();
    EXPECT_EQ(list.sky, c.drawn ? sky.get() : nullptr) << c.what;
    EXPECT_EQ(DrawCallCount(list), withoutSky + (c.drawn ? 1 : 0)) << c.what;
  }
  // The last case left an ordinary surface as the sky, so a working one is put back first.
  // Otherwise the destroyed sky would not be what makes the result null.
  scene.Render().skyMaterial = sky;
  camera.clear = engine::CameraClear::Sky;
  // The test and the scene still hold the pointer after Destroy, so a check for null alone would
  // go on drawing it.
  sky->Destroy();
  EXPECT_EQ(Extract().sky, nullptr) << "a destroyed sky";
}

TEST_F(ExtractTest, ANoteOnceForAShaderItDoesNotKnow) {
  std::vector<std::string> lines;
  engine::ScopedLogSink sink(
      [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const MaterialPtr toon = std::make_shared<Material>("Toon", "Somebody/Toon");
  // Two renderers over two frames give four occasions for the note, but the material and the
  // shader are the same, so one line is expected.
  Put({0, 0, 10}, toon);
  Put({1, 0, 10}, toon);
  Extract();
  Extract();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Somebody/Toon"), std::string::npos);
}

TEST_F(ExtractTest, ANoteOnceForAPropertyItsShaderDoesNotRead) {
  std::vector<std::string> lines;
  engine::ScopedLogSink sink(
      [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const MaterialPtr sparkly = std::make_shared<Material>("Sparkly", engine::shaders::Lit);
  sparkly->SetFloat("_Sparkle", 1);
  // Were the known property noted as well, there would be two lines instead of one.
  sparkly->SetFloat("_Smoothness", 0.5f);  // one the lit shader reads
  Put({0, 0, 10}, sparkly);
  Extract();
  Extract();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"_Sparkle\""), std::string::npos) << lines[0];
}

TEST_F(ExtractTest, ANewMaterialWhereAFreedOneLivedIsCheckedAfresh) {
  std::vector<std::string> lines;
  engine::ScopedLogSink sink(
      [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  // Each material in the same place, freed before the next is made there.
  alignas(Material) static unsigned char place[sizeof(Material)];
  engine::MeshRenderer& renderer = Put({0, 0, 10}, nullptr);
  for (const char* shader : {"Somebody/Toon", "Somebody/Sketch"}) {
    // Both materials are built in the same static buffer and so have the same address. A record
    // kept by address alone would take the second for the first and log only one line. The deleter
    // runs just the destructor, as the buffer was never allocated.
    renderer.materials = {
        MaterialPtr(new (place) Material("Paint", shader), [](Material* m) { m->~Material(); })};
    Extract();
    // This drops the owning pointer, which runs the destructor before the next material is built
    // in the buffer. It works only as long as the extractor keeps no owning pointer itself.
    renderer.materials.clear();
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("Somebody/Sketch"), std::string::npos) << lines[1];
}

TEST_F(ExtractTest, TheCheckForgetsMaterialsThatAreGone) {
  engine::MeshRenderer& renderer = Put({0, 0, 10}, stone);
  // Each new material replaces the only reference to the one before, so at most a few are alive at
  // a time, while a record that was never swept would grow to about a thousand.
  for (int i = 0; i < 1000; ++i) {
    renderer.materials = {std::make_shared<Material>("Paint", engine::shaders::Lit)};
    Extract();
  }
  EXPECT_LE(extractor.VettedMaterials(), 64u);
}

TEST_F(ExtractTest, NoCameraNothingToDraw) {
  engine::Scene empty;
  DrawList list;
  // The scene has no camera at all, and the extractor has to return normally with the list left
  // empty.
  extractor.Extract(empty, list);
  EXPECT_FALSE(list.hasCamera);
  EXPECT_TRUE(list.opaque.empty());
}

// A frame of a real run: the road, the runner with its bag, scenery and
// items, in draws the budget allows.
TEST(ExtractRunTest, AStageOneAndAStageTenFrameStayWithinTheDrawBudget) {
  for (const int stage : {1, 10}) {
    testing::StagedRun staged(stage, 2.0f);
    Extractor extractor;
    DrawList list;
    extractor.Extract(staged.Scene(), list);
    ASSERT_TRUE(list.hasCamera);
    // The lower bounds keep the budget honest: an almost empty frame would meet the limit of 150
    // calls without showing that anything was merged.
    EXPECT_GT(list.opaque.size(), 100u) << "stage " << stage;
    EXPECT_GT(list.shadowCasters.size(), 50u) << "stage " << stage;
    EXPECT_LE(DrawCallCount(list), 150u) << "stage " << stage;
    EXPECT_TRUE(list.sun.present && list.sun.shadows && list.shadow.on);
    EXPECT_EQ(list.imagePasses.size(), 1u) << "the colour grade";
    size_t merged = 0;
    // Batches with the merged flag are counted apart from those that merely repeat one mesh.
    for (const Batch& batch : list.opaqueBatches)
      merged += batch.merged ? 1 : 0;
    EXPECT_GT(merged, 5u) << "the runner's limbs go with the other small meshes of their paints";
    if (stage == 1) {
      const auto glows =
          std::count_if(list.blended.begin(), list.blended.end(), [](const MeshDraw& draw) {
            // The lamps are found by their material's name, so renaming that material makes this
            // count drop to zero.
            return draw.pass == Pass::Additive && draw.material->Name() == "Lamp glow";
          });
      EXPECT_GT(glows, 2) << "the city's lamps glow";
      EXPECT_FALSE(list.pointLights.empty()) << "and light the road near the runner";
    }
    // The figures are printed, not checked, so a maintainer can see how near each stage is to the
    // budget.
    std::cout << "stage " << stage << ": " << DrawCallCount(list) << " draw calls, "
              << list.opaque.size() + list.blended.size() << " mesh draws\n";
  }
}

}  // namespace
}  // namespace qor::render

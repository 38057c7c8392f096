// The default scene: a main camera, the sun as the only directional light,
// the sky, the filled catalogue and the empty node for the world.

#include "art/default_scene.h"

#include <gtest/gtest.h>

#include "engine/components/light.h"
#include "track/color_grade.h"

namespace qor::art {
namespace {

// Builds the default scene anew in each test and checks it from two sides: the pointers returned
// in DefaultScene, and what the scene itself reports. The two must agree, so that code holding
// only the scene finds the same camera, sun, sky and library. Later tests run frames, since the
// image passes and the lasting state of the templates are examined after the scene has been
// running.
TEST(DefaultSceneTest, HoldsCameraSunSkyCatalogueAndWorldNode) {
  engine::Scene scene;
  const DefaultScene built = BuildDefaultScene(scene);

  ASSERT_NE(built.camera, nullptr);
  EXPECT_EQ(scene.MainCamera(), built.camera);
  EXPECT_EQ(built.camera->GetNode().Name(), "Main Camera");

  ASSERT_NE(built.sun, nullptr);
  EXPECT_EQ(built.sun->type, engine::LightType::Directional);
  EXPECT_EQ(engine::FindFirstLight(scene, engine::LightType::Directional), built.sun);
  // Finding the sun first does not rule out a second directional light, so the registry is counted
  // as well.
  int directional = 0;
  for (const engine::Light* light : scene.Registry().lights) {
    if (light->type == engine::LightType::Directional) ++directional;
  }
  EXPECT_EQ(directional, 1);
  // For a unit vector, y = -1 would be light falling straight down. The two bounds keep the sun
  // slanted, yet at least about 17 degrees below the horizontal.
  EXPECT_GT(built.sun->GetNode().Forward().y, -1.0f);
  EXPECT_LT(built.sun->GetNode().Forward().y, -0.3f) << "the sun shines down";

  EXPECT_EQ(scene.Render().skyMaterial, built.sky);
  EXPECT_TRUE(built.sky->HasColor("_Top"));
  EXPECT_TRUE(built.sky->HasColor("_Bottom"));
  ASSERT_NE(built.colorGrade, nullptr);
  EXPECT_EQ(built.colorGrade->Family(), engine::ShaderFamily::ColorGrade);

  ASSERT_NE(built.art, nullptr);
  EXPECT_EQ(scene.FindNode("Art library")->GetComponent<ArtLibrary>(), built.art);
  ASSERT_NE(built.world, nullptr);
  EXPECT_EQ(built.world->Name(), "Runner world");
  EXPECT_EQ(built.world->ChildCount(), 0u);
  EXPECT_TRUE(built.world->Components().empty());
}

TEST(DefaultSceneTest, TheCameraGradesItsImageOnceTheSceneRuns) {
  engine::Scene scene;
  const DefaultScene built = BuildDefaultScene(scene);
  const auto* grade = built.camera->GetNode().GetComponent<QorColorGrade>();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->material, built.colorGrade);
  // The passes are read after one frame, while the component and its material are already in place
  // before it.
  scene.RunFrame(1.0f / 60);
  const std::vector<engine::ImagePass> passes = built.camera->ActiveImagePasses();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes.front().material, built.colorGrade);
}

TEST(DefaultSceneTest, TheCameraLooksOverTheRunnerDownTheRoad) {
  engine::Scene scene;
  const DefaultScene built = BuildDefaultScene(scene);
  // Viewport coordinates run from 0 to 1, so 0.5 on both axes means the point lies on the camera's
  // line of sight. The positive z then confirms that it is in front of the camera and not behind
  // it.
  const glm::vec3 ahead = built.camera->WorldToViewportPoint({0.97f, 1.0f, 6.0f});
  EXPECT_NEAR(ahead.x, 0.5f, 0.01f);
  EXPECT_NEAR(ahead.y, 0.5f, 0.01f);
  EXPECT_GT(ahead.z, 0.0f);
}

TEST(DefaultSceneTest, RunningFramesLeavesTheSharedTemplatesAlone) {
  engine::Scene scene;
  const DefaultScene built = BuildDefaultScene(scene);
  engine::Node& runner = scene.Instantiate(*built.art->runner);
  for (int i = 0; i < 10; ++i)
    scene.RunFrame(1.0f / 60);
  runner.Destroy();
  // One more frame after Destroy gives any work put off to the next frame a chance to run before
  // the template is checked.
  scene.RunFrame(1.0f / 60);
  EXPECT_TRUE(built.art->runner.IsLive());
  EXPECT_TRUE(built.art->runner->IsTemplate());
}

}  // namespace
}  // namespace qor::art

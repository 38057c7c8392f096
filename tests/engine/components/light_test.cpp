/*
 * Checks that the light search returns the first active match in creation order, and that the
 * registry counts inactive lights but not those of templates.
 */
#include "engine/components/light.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

TEST(Light, FirstDirectionalLightInListingOrder) {
  Scene scene;
  scene.CreateNode("lamp").AddComponent<Light>(LightType::Point);
  Node& hiddenSun = scene.CreateNode("old sun");
  hiddenSun.AddComponent<Light>(LightType::Directional);
  // The earlier directional light is skipped because its node is inactive, yet it remains one of
  // the four registered below.
  hiddenSun.SetActive(false);
  auto& sun = scene.CreateNode("sun").AddComponent<Light>(LightType::Directional);
  scene.CreateNode("second sun").AddComponent<Light>(LightType::Directional);
  EXPECT_EQ(FindFirstLight(scene, LightType::Directional), &sun);
  EXPECT_EQ(scene.Registry().lights.size(), 4u);

  // A template's light is not a light of the scene.
  Node& model = scene.CreateTemplate("lamp model");
  model.AddComponent<Light>();
  EXPECT_EQ(scene.Registry().lights.size(), 4u);
  // The instantiated copy belongs to the scene, so its light raises the count to five.
  scene.Instantiate(model);
  EXPECT_EQ(scene.Registry().lights.size(), 5u);
}

}  // namespace
}  // namespace qor::engine

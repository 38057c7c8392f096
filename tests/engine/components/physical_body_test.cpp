/*
 * Throws a PhysicalBody and steps frames to check gravity, coming to rest at height zero, and
 * drifting when gravity is off.
 */
#include "engine/components/physical_body.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

TEST(PhysicalBody, ThrownUpFallsAndRestsOnTheGround) {
  Scene scene;
  Node& thrown = scene.CreateNode("thrown");
  thrown.SetPosition({0, 1, 0});
  auto& body = thrown.AddComponent<PhysicalBody>();
  body.AddVelocityChange({1, 4, 0});
  scene.RunFrame(0.1f);
  EXPECT_GT(thrown.Position().y, 1.0f);
  // One frame takes 9.81 * 0.1 = 0.981 off the upward speed.
  EXPECT_NEAR(body.velocity.y, 4.0f - 0.981f, 1e-4f);
  // The bound of 60 frames, 3 s in all, makes a body that never rests fail the test instead of
  // hanging it.
  for (int i = 0; i < 60 && !body.IsResting(); ++i)
    scene.RunFrame(0.05f);
  EXPECT_TRUE(body.IsResting());
  EXPECT_EQ(thrown.Position().y, 0.0f);
  const float restX = thrown.Position().x;
  EXPECT_GT(restX, 0.5f);
  scene.RunFrame(0.1f);
  EXPECT_EQ(thrown.Position().x, restX);  // stays put
}

TEST(PhysicalBody, WithoutGravityItDrifts) {
  Scene scene;
  Node& node = scene.CreateNode("drift");
  node.SetPosition({0, 2, 0});
  auto& body = node.AddComponent<PhysicalBody>();
  body.useGravity = false;
  body.AddVelocityChange({0, 0, 2});
  scene.RunFrame(0.5f);
  // 2 units per second for 0.5 s.
  EXPECT_FLOAT_EQ(node.Position().z, 1.0f);
  EXPECT_FLOAT_EQ(node.Position().y, 2.0f);
}

}  // namespace
}  // namespace qor::engine

#include "engine/components/camera.h"

#include <gtest/gtest.h>

#include "../math/math_expect.h"
#include "engine/math/rotation.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // The body runs after all members are initialised, so the camera reference is already bound
  // although it is declared further down. The resolution gives an aspect of 1000 / 2000 = 0.5.
  CameraTest() {
    scene.GetDisplay().SetResolution(1000, 2000);
    camera.fieldOfView = 90.0f;
  }
  Scene scene;
  Node& node = scene.CreateNode("Main Camera");
  Camera& camera = node.AddComponent<Camera>();
};

TEST_F(CameraTest, ViewportIsBottomLeftToTopRight) {
  // With a 90-degree vertical field and aspect 1/2, at depth 10 the view
  // spans y -10..10 and x -5..5.
  EXPECT_TRUE(VecNear(camera.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}));
  // Half the height at depth 10 is 10 * tan(45) = 10, and half the width is 10 * 0.5 = 5, so this
  // is the bottom left corner.
  EXPECT_TRUE(VecNear(camera.WorldToViewportPoint({-5, -10, 10}), {0, 0, 10}));
  EXPECT_TRUE(VecNear(camera.WorldToViewportPoint({5, 10, 10}), {1, 1, 10}));
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({5, 10, 10}), {1000, 2000, 10}, 0.1f));
  EXPECT_LT(camera.WorldToViewportPoint({0, 0, -3}).z, 0.0f);  // behind
  // At depth zero the perspective divide has no result; the centre is expected instead, with z
  // kept at 0.
  EXPECT_TRUE(VecNear(camera.WorldToViewportPoint({1, 1, 0}), {0.5f, 0.5f, 0}));
}

TEST_F(CameraTest, ProjectionFollowsTheCameraPlacement) {
  node.SetPosition({0, 4.6f, -7.6f});
  node.SetRotation(LookRotation(glm::vec3(0, 1, 6) - glm::vec3(0, 4.6f, -7.6f)));
  const glm::vec3 target = camera.WorldToViewportPoint({0, 1, 6});
  EXPECT_NEAR(target.x, 0.5f, 1e-4f);
  EXPECT_NEAR(target.y, 0.5f, 1e-4f);
  // The target lies on the view axis, so its depth equals its distance from the camera, about
  // 14.07.
  EXPECT_NEAR(target.z, glm::distance(glm::vec3(0, 1, 6), glm::vec3(0, 4.6f, -7.6f)), 1e-3f);
  // A point to the right of the target is right of centre.
  EXPECT_GT(camera.WorldToViewportPoint({1, 1, 6}).x, 0.5f);
}

// A display narrower than the narrowest aspect keeps that aspect's sideways
// view and widens the vertical one; as wide or wider, nothing changes.
TEST_F(CameraTest, ANarrowDisplayKeepsTheSidewaysViewOfTheNarrowestAspect) {
  camera.narrowestAspect = 0.5f;
  struct ShapeCase {
    int width, height;
    float fieldOfView;  // vertical, drawn
  };
  // tan(45) * 0.5 / aspect is the tangent of half the drawn field.
  for (const ShapeCase& c : {ShapeCase{1000, 2000, 90}, ShapeCase{2000, 1000, 90},
                             ShapeCase{500, 2000, 2 * 63.434948f}, ShapeCase{1, 2000, 179}}) {
    SCOPED_TRACE(c.width);
    scene.GetDisplay().SetResolution(c.width, c.height);
    EXPECT_NEAR(camera.DrawnFieldOfView(), c.fieldOfView, 1e-3f);
  }
  // At aspect 1/4 a point at the edge of the view of aspect 1/2 is still at the edge.
  scene.GetDisplay().SetResolution(500, 2000);
  EXPECT_TRUE(VecNear(camera.WorldToViewportPoint({5, 0, 10}), {1, 0.5f, 10}));
  const glm::vec4 clip = camera.ProjectionMatrix() * glm::vec4(5, 0, 10, 1);
  EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-5f);
  camera.narrowestAspect = 0;
  EXPECT_EQ(camera.DrawnFieldOfView(), 90.0f);
}

TEST_F(CameraTest, MainCameraPrefersTheMarkedOneAndSkipsDisabled) {
  EXPECT_EQ(scene.MainCamera(), &camera);
  auto& second = scene.CreateNode("second").AddComponent<Camera>();
  second.isMain = true;
  EXPECT_EQ(scene.MainCamera(), &second);
  // A disabled camera is passed over even when marked, and the choice falls back to the unmarked
  // one.
  second.SetEnabled(false);
  EXPECT_EQ(scene.MainCamera(), &camera);
}

// An empty component, needed only as an owner for the image pass.
struct Grade : Behaviour {};

TEST_F(CameraTest, ImagePassesLastWhileTheirOwnerLives) {
  Node& owner = scene.CreateNode("grade");
  auto& grade = owner.AddComponent<Grade>();
  auto material = std::make_shared<Material>("grade");
  camera.SetImagePass(grade, material);
  camera.SetImagePass(grade, material);  // replaces, does not add
  ASSERT_EQ(camera.ActiveImagePasses().size(), 1u);
  EXPECT_EQ(camera.ActiveImagePasses()[0].material, material);
  grade.SetEnabled(false);
  EXPECT_TRUE(camera.ActiveImagePasses().empty());
  // Enabled again before the node is destroyed, so that the empty list at the end comes from the
  // destruction and not from the disabling.
  grade.SetEnabled(true);
  owner.Destroy();
  scene.RunFrame(0.016f);
  EXPECT_TRUE(camera.ActiveImagePasses().empty());
}

}  // namespace
}  // namespace qor::engine

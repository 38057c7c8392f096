// The carry rig of a runner that is not humanoid, on a small robot under a
// movement root with the bag and the carried sapling.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "../engine/math/math_expect.h"
#include "engine/math/rotation.h"
#include "rig/generic_carry_rig.h"
#include "small_robot.h"

namespace qor {
namespace {

using engine::Node;
using engine::VecNear;

constexpr float Dt = 1.0f / 60;
constexpr float Pi = 3.14159265f;

class CarryRigTest : public ::testing::Test {
 protected:
  // The rig comes with the robot and is already attached to it, so only the bag and the sapling
  // are handed over here. The sapling starts inactive, as if nothing were carried.
  CarryRigTest() {
    root.SetPosition({1.075f, 0, 0});
    bag.SetLocalPosition({0.43f, 0.35f, 0.03f});
    held.SetLocalPosition({-0.48f, 1.08f, 0.3f});
    held.SetActive(false);
    rig.bag = &bag;
    rig.held = &held;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.RunFrame(Dt);
  }
  glm::vec3 LeftClaw() const { return rig.leftHand->Position(); }

  engine::Scene scene;
  Node& root = scene.CreateNode("Runner movement root");
  testing::SmallRobot robot{scene, &root};
  GenericCarryRig& rig = *robot.rig;
  Node& bag = scene.CreateNode("Bag", &root);
  Node& held = scene.CreateNode("Carried sapling", &root);
  // Where the animation holds the left claw: straight under the shoulder.
  const glm::vec3 hanging{1.075f - 0.3f, 0.62f + 0.45f - 0.54f, 0};
};

TEST_F(CarryRigTest, TheRightClawHoldsTheHandleWithTheElbowOut) {
  Frames(1);
  const glm::vec3 handle = bag.TransformPoint({0, 0.66f, 0});
  EXPECT_TRUE(VecNear(rig.rightHand->Position(), handle));
  const glm::vec3 shoulder = rig.rightUpper->Position();
  const glm::vec3 line = glm::normalize(handle - shoulder);
  const glm::vec3 elbow = rig.rightLower->Position() - shoulder;
  // Taking away the part of the elbow's offset that lies along the shoulder-to-handle line leaves
  // the pure sideways bend, which must point toward +x.
  EXPECT_GT((elbow - line * glm::dot(elbow, line)).x, 0.05f);  // bent toward world right
  EXPECT_TRUE(VecNear(LeftClaw(), hanging));                   // nothing held, nothing reached for
}

TEST_F(CarryRigTest, TheLeftClawHoldsTheSaplingAndAReachWaitsUntilItIsGone) {
  held.SetActive(true);
  // Asked for while the sapling is held, the reach is stored but waits; its full 0.3 s must still
  // be there after five frames.
  rig.Reach({0.6f, 0.4f, 0.3f});
  Frames(5);
  EXPECT_TRUE(VecNear(LeftClaw(), held.Position() + glm::vec3(0, 0.1f, 0)));
  EXPECT_FLOAT_EQ(rig.reach, 0.3f);  // the timer does not run while holding

  held.SetActive(false);  // planted
  Frames(9);              // 0.15 s: half way, fully at the pickup point
  EXPECT_NEAR(rig.reach, 0.15f, 1e-5f);
  EXPECT_TRUE(VecNear(LeftClaw(), rig.pickup, 2e-3f));
}

TEST_F(CarryRigTest, AReachSwingsOutAndBackOnAHalfSineOf0_3Seconds) {
  const glm::vec3 item(0.6f, 0.4f, 0.3f);
  rig.Reach(item);
  EXPECT_FLOAT_EQ(rig.reach, 0.3f);
  EXPECT_TRUE(VecNear(rig.pickup, item + glm::vec3(0, 0.5f, 0)));
  // The swing takes 18 frames; the two more check that the claw stays at its animated place
  // afterwards.
  for (int frame = 1; frame <= 20; ++frame) {
    Frames(1);
    const float left = std::max(0.0f, 0.3f - frame * Dt);
    // c is the share of the way to the pickup point: after 3 frames 0.25 s are left and c is 0.5,
    // after 9 frames 0.15 s are left and c is 1.
    const float c = std::sin(Pi * left / 0.3f);
    // The hand within reach of the point c of the way from its animated place.
    EXPECT_TRUE(VecNear(LeftClaw(), hanging + c * (rig.pickup - hanging), 2e-3f))
        << "frame " << frame;
  }
  // The timer may end a little below zero, so the check is not for equality.
  EXPECT_LE(rig.reach, 0);
  EXPECT_TRUE(VecNear(LeftClaw(), hanging));
}

TEST_F(CarryRigTest, ASecondCollectionRestartsTheSwingTowardTheNewPoint) {
  rig.Reach({0.6f, 0.4f, 0.3f});
  Frames(6);  // 0.1 s
  // Called past the first swing's half way mark. Nine more frames bring the claw to the new point
  // only if the timer went back to 0.3.
  rig.Reach({0.9f, 0.3f, 0.35f});
  EXPECT_FLOAT_EQ(rig.reach, 0.3f);
  EXPECT_TRUE(VecNear(rig.pickup, glm::vec3(0.9f, 0.8f, 0.35f)));
  Frames(9);
  EXPECT_TRUE(VecNear(LeftClaw(), rig.pickup, 2e-3f));
}

TEST_F(CarryRigTest, WithoutABagTheArmsAreLeftAsAnimated) {
  // The bag is a condition for the whole rig, not just for the right arm: the left claw ignores
  // both the sapling and the reach, and the reach timer stands still.
  rig.bag.Reset();
  held.SetActive(true);
  rig.Reach({0.6f, 0.4f, 0.3f});
  Frames(3);
  EXPECT_TRUE(VecNear(LeftClaw(), hanging));
  EXPECT_TRUE(VecNear(rig.rightHand->Position(), hanging + glm::vec3(0.6f, 0, 0)));
  EXPECT_FLOAT_EQ(rig.reach, 0.3f);
}

TEST_F(CarryRigTest, MissingArmBonesSkipOnlyTheirSolve) {
  // Each arm is solved on its own, so losing a bone of the right one leaves that claw hanging as
  // animated while the left still takes the sapling.
  rig.rightLower.Reset();
  held.SetActive(true);
  Frames(1);
  EXPECT_TRUE(VecNear(rig.rightHand->Position(), hanging + glm::vec3(0.6f, 0, 0)));
  EXPECT_TRUE(VecNear(LeftClaw(), held.Position() + glm::vec3(0, 0.1f, 0)));
}

TEST(CarryRigCopy, AnInstantiatedRigPointsAtItsOwnBones) {
  engine::Scene scene;
  Node& model = scene.CreateTemplate("Robot template");
  testing::SmallRobot robot(scene, &model);
  robot.rig->motions = {std::make_shared<engine::AnimationClip>("RobotGlideRun")};
  Node& copy = scene.Instantiate(model);
  const GenericCarryRig* rig = copy.GetComponentInChildren<GenericCarryRig>();
  ASSERT_NE(rig, nullptr);
  // Handles copied as they are would still point into the template. Each must be live and lie
  // below the copy's own root.
  for (const engine::NodeHandle* bone :
       {&rig->leftUpper, &rig->leftLower, &rig->leftHand, &rig->rightUpper, &rig->rightLower,
        &rig->rightHand, &rig->head}) {
    ASSERT_TRUE(bone->IsLive());
    EXPECT_TRUE((*bone)->IsDescendantOf(copy));
  }
  EXPECT_EQ(rig->leftHand.Get(), copy.FindDescendant("Left claw"));
  // The clips, unlike the bones, are shared: the copy refers to the same ones as the template's
  // rig.
  EXPECT_EQ(rig->motions, robot.rig->motions);
}

}  // namespace
}  // namespace qor

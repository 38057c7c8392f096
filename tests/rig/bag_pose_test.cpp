// The bag carry pose on a small humanoid under a movement root, as the
// world sets it up: bag and carried sapling on the root, the pose on the
// model's animator.

#include "rig/bag_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "../engine/animation/small_humanoid.h"
#include "../engine/math/math_expect.h"
#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"

namespace qor {
namespace {

using engine::AxisForward;
using engine::AxisUp;
using engine::HumanBone;
using engine::IkGoal;
using engine::IkHint;
using engine::Node;
using engine::SameRotation;
using engine::VecNear;

constexpr float Dt = 1.0f / 60;
constexpr float Pi = 3.14159265f;

class BagPoseTest : public ::testing::Test {
 protected:
  // The root stands 1.075 off the world's middle, so a target worked out in the wrong space, or
  // never set, shows up in x. The sapling starts inactive, which leaves the left hand free unless
  // a test activates it.
  BagPoseTest() {
    root.SetPosition({1.075f, 0, 0});
    bag.SetLocalPosition({0.43f, 0.35f, 0.03f});
    held.SetLocalPosition({-0.48f, 1.08f, 0.3f});
    held.SetLocalScale(glm::vec3(0.62f));
    held.SetActive(false);
  }

  // The pose as the world attaches it, after any change to the skeleton.
  BagPose& Attach() {
    // The pose binds its bones and crawl as it is added, before a frame has run. A test that
    // changes the skeleton or adds a crawl must do so before this call, or bind the feet again.
    BagPose& attached = figure.root.AddComponent<BagPose>();
    attached.bag = &bag;
    attached.root = &root;
    attached.held = &held;
    return attached;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.RunFrame(Dt);
  }
  Node& Bone(HumanBone bone) { return figure.Bone(bone); }
  engine::Animator& Body() { return *figure.animator; }

  // Members are built in this order: the scene first, then the root, as the nodes below are
  // created in the one and parented to the other.
  engine::Scene scene;
  Node& root = scene.CreateNode("Runner movement root");
  engine::testing::SmallHumanoid figure{scene, "Runner", &root};
  Node& bag = scene.CreateNode("Bag", &root);
  Node& held = scene.CreateNode("Carried sapling", &root);
};

TEST_F(BagPoseTest, StanceIsHalfTheUpperLegSpanWithinItsLimits) {
  struct Case {
    float legX;  // each upper leg's distance from the middle
    float stance;
  };
  BagPose& pose = Attach();
  // Legs 0.25 either side span 0.5; the half, 0.25, is cut to the upper limit 0.16. At 0.05 the
  // lower limit 0.095 holds instead, and 0.1 and 0.13 pass through unchanged.
  for (const Case& c :
       {Case{0.25f, 0.16f}, Case{0.05f, 0.095f}, Case{0.1f, 0.1f}, Case{0.13f, 0.13f}}) {
    Bone(HumanBone::LeftUpperLeg).SetLocalPosition({-c.legX, -0.06f, 0});
    Bone(HumanBone::RightUpperLeg).SetLocalPosition({c.legX, -0.06f, 0});
    pose.BindFeet();
    EXPECT_FLOAT_EQ(pose.stance, c.stance) << "legs " << c.legX << " from the middle";
  }
  // With one leg unmapped there is no span to halve. The last case left 0.13 behind, so 0.12 shows
  // that BindFeet writes a fallback and does not keep the old stance.
  Body().SetHumanBone(HumanBone::RightUpperLeg, nullptr);
  pose.BindFeet();
  EXPECT_FLOAT_EQ(pose.stance, 0.12f);
}

TEST_F(BagPoseTest, BindsItsAnimatorBonesAndCrawlWhenCreated) {
  CrawlMotion& crawl = figure.root.AddComponent<CrawlMotion>();
  // Unmapped before the pose exists, since binding happens on creation. The missing toe leaves
  // only its own handle empty; the other bones still bind.
  Body().SetHumanBone(HumanBone::LeftToes, nullptr);
  BagPose& pose = Attach();
  EXPECT_EQ(pose.animator.Get(), figure.animator);
  EXPECT_EQ(pose.crawl.Get(), &crawl);
  EXPECT_EQ(pose.hips.Get(), &Bone(HumanBone::Hips));
  EXPECT_EQ(pose.rightToe.Get(), &Bone(HumanBone::RightToes));
  EXPECT_FALSE(pose.leftToe.IsLive());
  EXPECT_FLOAT_EQ(pose.stance, 0.1f);
}

TEST_F(BagPoseTest, FeetBlendInOverATenthOfASecondOfRunning) {
  BagPose& pose = Attach();
  Frames(1);
  EXPECT_EQ(pose.footBlend, 0);   // idling
  Body().CrossFade("Run", 0.2f);  // a fade toward "Run" counts as running
  for (int frame = 1; frame <= 6; ++frame) {
    Frames(1);
    // The blend grows by 10 per second, which is 1/6 a frame: 0.5 after three frames and 1 after
    // six. The foot goals and knee hints carry this same value as their weight.
    EXPECT_NEAR(pose.footBlend, std::min(1.0f, frame * 10 * Dt), 1e-5f) << "frame " << frame;
    EXPECT_FLOAT_EQ(Body().GoalRequest(IkGoal::LeftFoot).positionWeight, pose.footBlend);
    EXPECT_FLOAT_EQ(Body().HintRequest(IkHint::RightKnee).weight, pose.footBlend);
  }
  EXPECT_EQ(pose.footBlend, 1);  // stops exactly on full weight
  Body().Play("Idle");
  // The way out is as fast as the way in: three frames of idling take 3/6 off the full weight.
  Frames(3);
  EXPECT_NEAR(pose.footBlend, 0.5f, 1e-5f);
}

// Zero positions here mean that no target was written at all, because one computed under a root at
// x = 1.075 would not be zero.
TEST_F(BagPoseTest, WithoutFootBlendTheFootGoalsCarryNoWeightAndNoTargets) {
  Attach();
  Frames(1);
  for (const IkGoal goal : {IkGoal::LeftFoot, IkGoal::RightFoot}) {
    const engine::IkGoalRequest& request = Body().GoalRequest(goal);
    EXPECT_EQ(request.positionWeight, 0);
    EXPECT_EQ(request.rotationWeight, 0);
    EXPECT_EQ(request.position, glm::vec3(0));
    EXPECT_EQ(request.rotation, glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(Body().HintRequest(IkHint::LeftKnee).position, glm::vec3(0));
}

TEST_F(BagPoseTest, RunningFeetLandOnTheirTracksKeepingHeightAndStride) {
  // The model stands 0.2 right of the lane centre, a stride under way.
  figure.root.SetLocalPosition({0.2f, 0, 0});
  // Each leg gets its own bend, so the two feet differ in height and depth and a mix-up of left
  // and right would fail the checks below.
  Bone(HumanBone::LeftUpperLeg).SetLocalRotation(engine::Euler(-25, 0, 0));
  Bone(HumanBone::LeftLowerLeg).SetLocalRotation(engine::Euler(40, 0, 0));
  Bone(HumanBone::RightUpperLeg).SetLocalRotation(engine::Euler(20, 0, 0));
  Bone(HumanBone::RightLowerLeg).SetLocalRotation(engine::Euler(15, 0, 0));
  figure.HoldCurrentPose();
  BagPose& pose = Attach();
  Body().Play("Run");
  Frames(1);
  // The foot goals as animated. Only their y and z are used below, since the pose replaces x with
  // the foot's track.
  const glm::vec3 left = Body().GoalPosition(IkGoal::LeftFoot);
  const glm::vec3 right = Body().GoalPosition(IkGoal::RightFoot);
  // Seven frames in all, one more than the six that the blend needs to reach 1.
  Frames(6);
  ASSERT_EQ(pose.footBlend, 1);
  // The hips moved left by 0.2 to sit over the root; the feet go with them
  // in height and depth, and sit `stance` either side of the lane centre.
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), glm::vec3(1.075f, 0.95f, 0)));
  EXPECT_TRUE(
      VecNear(Bone(HumanBone::LeftFoot).Position(), glm::vec3(1.075f - 0.1f, left.y, left.z)));
  EXPECT_TRUE(
      VecNear(Bone(HumanBone::RightFoot).Position(), glm::vec3(1.075f + 0.1f, right.y, right.z)));
  // Each knee bends toward its hint: over the foot's track and ahead of the hips.
  const engine::IkHintRequest& knee = Body().HintRequest(IkHint::LeftKnee);
  // The hint's x is the left track, 1.075 - 0.1 = 0.975. Its height is 0.55 of the hips' 0.95,
  // about 0.52, and it lies 0.65 ahead of them.
  EXPECT_TRUE(VecNear(knee.position, glm::vec3(0.975f, 0.55f * 0.95f, 0.65f)));
}

TEST_F(BagPoseTest, ToesSwingStraightForwardKeepingTheirPitch) {
  // Toes 30 degrees to the left and 10 degrees down.
  const float yaw = glm::radians(-30.0f), pitch = glm::radians(10.0f);
  // A unit vector built from yaw and pitch, about (-0.49, -0.17, 0.85). Scaled by 0.13 it becomes
  // the toes' offset from the foot.
  const glm::vec3 toes(std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                       std::cos(yaw) * std::cos(pitch));
  Bone(HumanBone::LeftToes).SetLocalPosition(0.13f * toes);
  figure.HoldCurrentPose();
  BagPose& pose = Attach();
  Body().Play("Run");
  Frames(7);
  ASSERT_EQ(pose.footBlend, 1);
  const glm::vec3 pointing =
      glm::normalize(Bone(HumanBone::LeftToes).Position() - Bone(HumanBone::LeftFoot).Position());
  // The sideways part is gone and the downward part unchanged: about (0, -0.17, 0.98). Flattening
  // the foot as well would lose the pitch that the animation gave it.
  EXPECT_TRUE(VecNear(pointing, glm::vec3(0, -std::sin(pitch), std::cos(pitch))));
}

TEST_F(BagPoseTest, AModelTurnedByTheAnimationIsSquaredAndLevelledOverTheLane) {
  // A shift across the lane, a turn about the vertical and a sideways tilt together. The shoulder
  // line can lie along world x only if both the turn and the tilt are undone.
  figure.root.SetLocalPlacement({0.3f, 0, 0.1f}, engine::Euler(0, 25, 8));
  Attach();
  Frames(1);
  const glm::vec3 shoulders =
      Bone(HumanBone::RightUpperArm).Position() - Bone(HumanBone::LeftUpperArm).Position();
  EXPECT_TRUE(VecNear(glm::normalize(shoulders), glm::vec3(1, 0, 0)));
  EXPECT_NEAR(Bone(HumanBone::Hips).Position().x, 1.075f, 1e-4f);
}

TEST_F(BagPoseTest, ASquareRunnerIsOnlyCentred) {
  // The hips start at 1.075 - 0.25 = 0.825 and must end at 1.075. As the shoulders are already
  // square, any rotation added here would be an error.
  figure.root.SetLocalPosition({-0.25f, 0, 0});
  Attach();
  Frames(1);
  EXPECT_TRUE(SameRotation(Bone(HumanBone::Hips).Rotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), glm::vec3(1.075f, 0.95f, 0)));
}

TEST_F(BagPoseTest, TheRightHandHoldsTheHandleAndTheHeadLooksDownTheRoad) {
  Attach();
  Frames(1);
  // The grip is given in the bag's own space, so it follows the bag. Here it comes to (1.505,
  // 1.01, 0.03) in the world.
  EXPECT_TRUE(VecNear(Bone(HumanBone::RightHand).Position(), bag.TransformPoint({0, 0.66f, 0})));
  EXPECT_EQ(Body().GoalRequest(IkGoal::RightHand).positionWeight, 1);
  // Only the position is pulled to the handle; the hand's rotation stays with the animation.
  EXPECT_EQ(Body().GoalRequest(IkGoal::RightHand).rotationWeight, 0);
  const engine::LookAtRequest& look = Body().LookAtRequested();
  EXPECT_TRUE(VecNear(look.position, glm::vec3(1.075f, 1.65f, 12)));
  EXPECT_EQ(look.weights.weight, 0.75f);
  EXPECT_EQ(look.weights.body, 0);
  EXPECT_EQ(look.weights.head, 0.9f);
  EXPECT_EQ(look.weights.eyes, 0.3f);
  EXPECT_EQ(look.weights.clamp, 0.5f);
  EXPECT_EQ(Body().HintRequest(IkHint::RightElbow).weight, 0);
}

TEST_F(BagPoseTest, TheLeftHandHoldsACarriedSapling) {
  held.SetActive(true);
  Attach();
  Frames(1);
  const glm::vec3 animated = Body().GoalPosition(IkGoal::LeftHand);
  // Also in the sapling's own space, whose scale of 0.62 shrinks the 0.15 to 0.093 in the world.
  // The hand covers 0.95 of the way from its animated place, not all of it.
  const glm::vec3 grip = held.TransformPoint({0, 0.15f, 0});
  EXPECT_TRUE(VecNear(Bone(HumanBone::LeftHand).Position(), animated + 0.95f * (grip - animated)));
  EXPECT_EQ(Body().HintRequest(IkHint::LeftElbow).weight, 0.65f);
  EXPECT_TRUE(VecNear(Body().HintRequest(IkHint::LeftElbow).position,
                      root.TransformPoint({-0.5f, 1.05f, -0.15f})));
}

TEST_F(BagPoseTest, AReachSwingsTheLeftHandOutOnAHalfSineOf0_38Seconds) {
  BagPose& pose = Attach();
  Frames(1);
  const glm::vec3 item(2, 0.3f, 6);
  pose.Reach(item);
  EXPECT_FLOAT_EQ(pose.pickup, 0.38f);
  EXPECT_TRUE(VecNear(pose.pickupPoint, item + glm::vec3(0, 0.55f, 0)));
  float peak = 0;
  // The reach lasts 22.8 frames, so it runs out during the 23rd. The last frames check that the
  // weight then stays at zero and does not follow the sine below it.
  for (int frame = 1; frame <= 26; ++frame) {
    Frames(1);
    const float left = std::max(0.0f, 0.38f - frame * Dt);
    const float weight = Body().GoalRequest(IkGoal::LeftHand).positionWeight;
    EXPECT_NEAR(weight, 0.95f * std::sin(Pi * left / 0.38f), 1e-4f) << "frame " << frame;
    peak = std::max(peak, weight);
  }
  EXPECT_GT(peak, 0.94f);  // fully out half way
  EXPECT_EQ(Body().GoalRequest(IkGoal::LeftHand).positionWeight, 0);
  // The hand is not sent to the pickup point itself but 0.65 of the way there from a point at the
  // runner's left front. From (0.675, 1, 0.3) toward (2, 0.85, 6) that gives about (1.54, 0.90,
  // 4.0). The request keeps this target after its weight has dropped to zero.
  const glm::vec3 a = root.Position() + glm::vec3(-0.4f, 1, 0.3f);
  EXPECT_TRUE(
      VecNear(Body().GoalRequest(IkGoal::LeftHand).position, a + 0.65f * (pose.pickupPoint - a)));
  EXPECT_EQ(Body().HintRequest(IkHint::LeftElbow).weight, 0);
}

TEST_F(BagPoseTest, ASecondCollectionRestartsTheReachTowardTheNewPoint) {
  BagPose& pose = Attach();
  pose.Reach({0, 0, 5});
  Frames(12);  // 0.2 s
  ASSERT_GT(Body().GoalRequest(IkGoal::LeftHand).positionWeight, 0.9f);
  pose.Reach({3, 0, 5});
  Frames(1);
  // One frame into the new reach the weight is about 0.13, down from about 0.95. The timer starts
  // again from 0.38 s and does not carry on from the middle of the first swing.
  EXPECT_NEAR(Body().GoalRequest(IkGoal::LeftHand).positionWeight,
              0.95f * std::sin(Pi * (0.38f - Dt) / 0.38f), 1e-4f);
  EXPECT_TRUE(VecNear(pose.pickupPoint, glm::vec3(3, 0.55f, 5)));
}

TEST_F(BagPoseTest, CrawlingCutsTheFootPlacementAtOnce) {
  // Added before the pose is attached, because the pose looks for a crawl when it is created.
  CrawlMotion& crawl = figure.root.AddComponent<CrawlMotion>();
  BagPose& pose = Attach();
  Body().Play("Run");
  Frames(7);
  ASSERT_EQ(pose.footBlend, 1);
  crawl.active = true;  // without a movement root it poses nothing
  Frames(1);
  // An ordinary fade would still stand at 5/6 after one frame. Crawling sets the blend straight to
  // zero.
  EXPECT_EQ(pose.footBlend, 0);
}

TEST_F(BagPoseTest, WithoutABagOrAHumanoidThePoseIsLeftToTheAnimation) {
  BagPose& pose = Attach();
  // Without a bag the whole pose stands down, so even the pending reach gives the left hand no
  // weight.
  pose.bag.Reset();
  pose.Reach({0, 0, 4});
  Frames(3);
  EXPECT_EQ(Body().GoalRequest(IkGoal::RightHand).positionWeight, 0);
  EXPECT_EQ(Body().GoalRequest(IkGoal::LeftHand).positionWeight, 0);
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), glm::vec3(1.075f, 0.95f, 0)));

  // The bag is put back first, so that the missing humanoid is the only thing left to stop the
  // pose.
  pose.bag = &bag;
  Body().SetHuman(false);
  Frames(1);
  EXPECT_EQ(Body().GoalRequest(IkGoal::RightHand).positionWeight, 0);
}

}  // namespace
}  // namespace qor

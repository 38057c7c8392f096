// The crawl pose on a small humanoid under a movement root that is turned
// and moved off the world's axes, so that the layout follows the root.

#include "rig/crawl_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "../engine/animation/small_humanoid.h"
#include "../engine/math/math_expect.h"
#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "rig/generic_carry_rig.h"

namespace qor {
namespace {

using engine::HumanBone;
using engine::Node;
using engine::SameRotation;
using engine::VecNear;

constexpr float Dt = 1.0f / 60;

class CrawlTest : public ::testing::Test {
 protected:
  CrawlTest() {
    // With the root turned by 30 degrees and moved, a layout along the world's axes, or one that
    // ignores the root's place, misses the targets.
    root.SetPlacement({0.5f, 0, 2}, engine::Euler(0, 30, 0));
    crawl.movementRoot = &root;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.RunFrame(Dt);
  }
  Node& Bone(HumanBone bone) { return figure.Bone(bone); }
  // Turns a place in the root's frame into a world position: x to its right, z ahead of it, y
  // straight up. The root is only turned about the vertical, so world up is its up as well.
  glm::vec3 Target(float x, float y, float z) const {
    return root.Position() + x * root.Right() + y * engine::AxisUp + z * root.Forward();
  }

  engine::Scene scene;
  Node& root = scene.CreateNode("Runner movement root");
  engine::testing::SmallHumanoid figure{scene, "Crawler", &root};
  CrawlMotion& crawl = figure.root.AddComponent<CrawlMotion>();
};

TEST_F(CrawlTest, BindsTheFifteenBonesOfItsHumanoid) {
  const std::vector<std::pair<const engine::NodeHandle*, HumanBone>> bones = {
      {&crawl.hips, HumanBone::Hips},
      {&crawl.spine, HumanBone::Spine},
      {&crawl.leftThigh, HumanBone::LeftUpperLeg},
      {&crawl.leftShin, HumanBone::LeftLowerLeg},
      {&crawl.leftFoot, HumanBone::LeftFoot},
      {&crawl.rightThigh, HumanBone::RightUpperLeg},
      {&crawl.rightShin, HumanBone::RightLowerLeg},
      {&crawl.rightFoot, HumanBone::RightFoot},
      {&crawl.leftArm, HumanBone::LeftUpperArm},
      {&crawl.leftElbow, HumanBone::LeftLowerArm},
      {&crawl.leftHand, HumanBone::LeftHand},
      {&crawl.rightArm, HumanBone::RightUpperArm},
      {&crawl.rightElbow, HumanBone::RightLowerArm},
      {&crawl.rightHand, HumanBone::RightHand},
      {&crawl.head, HumanBone::Head}};
  // Checked without running a frame: the bones are bound when the component is added.
  for (const auto& [field, bone] : bones)
    EXPECT_EQ(field->Get(), &Bone(bone)) << HumanBoneName(bone);
  EXPECT_EQ(crawl.animator.Get(), figure.animator);

  figure.animator->SetHuman(false);
  // A second crawl on the same node, made after the animator stopped being humanoid, still finds
  // the animator but binds no bones.
  CrawlMotion& other = figure.root.AddComponent<CrawlMotion>();
  EXPECT_EQ(other.animator.Get(), figure.animator);
  EXPECT_FALSE(other.hips.IsLive());
}

TEST_F(CrawlTest, TheBodyLiesFlatAlongTheRunJustAboveTheGround) {
  crawl.active = true;
  // One frame is enough for the full pose, as the crawl does not blend in.
  Frames(1);
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), Target(0, 0.29f, -0.12f)));
  const glm::vec3 body = Bone(HumanBone::Head).Position() - Bone(HumanBone::Spine).Position();
  EXPECT_TRUE(VecNear(glm::normalize(body), root.Forward()));
  const glm::vec3 shoulders =
      Bone(HumanBone::RightUpperArm).Position() - Bone(HumanBone::LeftUpperArm).Position();
  EXPECT_TRUE(VecNear(glm::normalize(shoulders), root.Right()));
  // The legs trail behind, feet 0.18 either side and 0.1 up.
  EXPECT_TRUE(VecNear(Bone(HumanBone::LeftFoot).Position(), Target(-0.18f, 0.1f, -0.88f)));
  EXPECT_TRUE(VecNear(Bone(HumanBone::RightFoot).Position(), Target(0.18f, 0.1f, -0.88f)));
}

TEST_F(CrawlTest, HalfASecondPaddlesThreeRadiansWithTheHandsInOppositePhase) {
  crawl.active = true;
  Frames(30);
  // The phase runs at 6 radians a second, or 0.1 a frame.
  EXPECT_NEAR(crawl.phase, 3.0f, 1e-4f);
  // g is about 0.028, so the left hand is at 0.622 ahead and the right at 0.678. The opposite
  // signs keep one hand reaching while the other pulls back.
  const float g = 0.2f * std::sin(3.0f);
  EXPECT_TRUE(VecNear(Bone(HumanBone::LeftHand).Position(), Target(-0.32f, 0.09f, 0.65f - g)));
  EXPECT_TRUE(VecNear(Bone(HumanBone::RightHand).Position(), Target(0.32f, 0.09f, 0.65f + g)));
  // Elbows out, beyond the middle of shoulder and hand.
  const glm::vec3 leftElbow = Bone(HumanBone::LeftLowerArm).Position() - root.Position();
  const glm::vec3 rightElbow = Bone(HumanBone::RightLowerArm).Position() - root.Position();
  EXPECT_LT(glm::dot(leftElbow, root.Right()), -0.26f);
  EXPECT_GT(glm::dot(rightElbow, root.Right()), 0.26f);
}

TEST_F(CrawlTest, InactiveItLeavesTheAnimationAloneAndResumesItsPhase) {
  crawl.active = true;
  Frames(6);
  const float phase = crawl.phase;
  crawl.active = false;
  Frames(3);
  EXPECT_EQ(crawl.phase, phase);
  // Once inactive, the crawl no longer writes the hips, and the animation's own place and rotation
  // come back.
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).LocalPosition(), glm::vec3(0, 0.95f, 0)));
  EXPECT_TRUE(SameRotation(Bone(HumanBone::Hips).LocalRotation(), glm::quat(1, 0, 0, 0)));
  crawl.active = true;
  Frames(1);
  // The phase goes on from where it stopped, 0.6 plus 0.1 for the one new frame. A restart from
  // zero would make the hands jump.
  EXPECT_NEAR(crawl.phase, phase + 6 * Dt, 1e-5f);
}

TEST_F(CrawlTest, WithoutAMovementRootOrSpineNothingIsPosed) {
  crawl.active = true;
  crawl.movementRoot.Reset();
  Frames(2);
  // A phase still at zero shows that the step gives up before it advances its clock, not only
  // before it moves the bones.
  EXPECT_EQ(crawl.phase, 0);
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).LocalPosition(), glm::vec3(0, 0.95f, 0)));
  // The root is given back so that the missing spine alone is what stops the pose here.
  crawl.movementRoot = &root;
  crawl.spine.Reset();
  Frames(1);
  EXPECT_EQ(crawl.phase, 0);
}

TEST_F(CrawlTest, WithoutAHeadTheChestLinesUpOnTheLeftShoulder) {
  // The head normally gives the direction of the chest. Without it the line from the spine to the
  // left upper arm is laid along the run instead, and the pose still goes ahead.
  crawl.head.Reset();
  crawl.active = true;
  Frames(1);
  const glm::vec3 chest =
      Bone(HumanBone::LeftUpperArm).Position() - Bone(HumanBone::Spine).Position();
  EXPECT_TRUE(VecNear(glm::normalize(chest), root.Forward()));
}

TEST_F(CrawlTest, SamplePoseRunsTheStepOnDemand) {
  crawl.active = true;
  // No frame has run, yet the hips are where a frame would put them, so callers can ask for the
  // pose outside the frame loop.
  crawl.SamplePose();
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), Target(0, 0.29f, -0.12f)));
}

TEST(CrawlCopy, AnInstantiatedCrawlPointsAtItsOwnBones) {
  engine::Scene scene;
  Node& model = scene.CreateTemplate("Crawler template");
  engine::testing::SmallHumanoid figure(scene, "Crawler", &model);
  CrawlMotion& crawl = figure.root.AddComponent<CrawlMotion>();
  // Bound here and checked below, so that the copy starts from handles that really point at the
  // template's bones and must be redirected to its own.
  crawl.Bind();
  ASSERT_TRUE(crawl.hips.IsLive());
  Node& copy = scene.Instantiate(model);
  const CrawlMotion* copied = copy.GetComponentInChildren<CrawlMotion>();
  ASSERT_NE(copied, nullptr);
  for (const engine::NodeHandle* bone :
       {&copied->hips, &copied->spine, &copied->leftHand, &copied->rightFoot, &copied->head}) {
    ASSERT_TRUE(bone->IsLive());
    EXPECT_TRUE((*bone)->IsDescendantOf(copy));
  }
  EXPECT_EQ(copied->animator.Get(), copy.GetComponentInChildren<engine::Animator>());
}

// The crawl's and the carry rig's Solve are one solve.
using SolveFunction = void (*)(Node*, Node*, Node*, const glm::vec3&, const glm::vec3&);

// Every test here runs once for each Solve passed in as the parameter, so a change to one that the
// other does not share will fail.
class TwoBoneSolve : public ::testing::TestWithParam<SolveFunction> {
 protected:
  // A straight chain hanging from height 1, with two bones of 0.4 and so a full reach of 0.8.
  TwoBoneSolve() {
    a.SetPosition({0, 1, 0});
    b.SetLocalPosition({0, -0.4f, 0});
    c.SetLocalPosition({0, -0.4f, 0});
  }
  engine::Scene scene;
  Node& a = scene.CreateNode("upper");
  Node& b = scene.CreateNode("lower", &a);
  Node& c = scene.CreateNode("end", &b);
};

TEST_P(TwoBoneSolve, AFarTargetStretchesTheChainAndTheEndBonePointsAtIt) {
  const glm::vec3 target = a.Position() + glm::vec3(0, -0.6f, 0.8f);  // 1.0 away
  GetParam()(&a, &b, &c, target, {0, 0, 1});
  const float span = glm::distance(a.Position(), c.Position());
  // The solve stops up to 0.001 short of full stretch, so the span lies between 0.799 and 0.8 and
  // the chain never becomes quite straight.
  EXPECT_GT(span, 0.8f - 0.001f - 1e-5f);
  EXPECT_LT(span, 0.8f);
  EXPECT_LT(engine::Angle(c.Position() - b.Position(), target - b.Position()), 0.05f);
  // At a span of 0.799 the upper bone stands acos(0.3995 / 0.4), about 2.9 degrees, off the line
  // to the target, hence the looser limit of 5.
  EXPECT_LT(engine::Angle(b.Position() - a.Position(), target - a.Position()), 5.0f);
}

// A bend along the target line has no sideways part to say where the middle joint should go. The
// joint then lands on the line, a full upper bone of 0.4 from the start, and must not become NaN.
TEST_P(TwoBoneSolve, ABendAlongTheTargetLinePutsTheMiddleJointOnIt) {
  const glm::vec3 target = a.Position() + glm::vec3(0.3f, 0, 0.4f);
  const glm::vec3 along = glm::normalize(target - a.Position());
  GetParam()(&a, &b, &c, target, along);
  const glm::vec3 knee = b.Position() - a.Position();
  EXPECT_TRUE(VecNear(knee, glm::dot(knee, along) * along));
  EXPECT_TRUE(VecNear(knee, 0.4f * along));
}

TEST_P(TwoBoneSolve, AReachableTargetIsReachedBendingTowardTheBend) {
  // The target is about 0.54 away, well inside 0.8. With two bones of 0.4 the middle joint stands
  // about 0.30 off the line, here toward -x.
  const glm::vec3 target = a.Position() + glm::vec3(0, -0.5f, 0.2f);
  GetParam()(&a, &b, &c, target, {-1, 0, 0});
  EXPECT_TRUE(VecNear(c.Position(), target));
  EXPECT_LT(b.Position().x, -0.1f);
}

INSTANTIATE_TEST_SUITE_P(CrawlAndCarryRig, TwoBoneSolve,
                         ::testing::Values(&CrawlMotion::Solve, &GenericCarryRig::Solve));

}  // namespace
}  // namespace qor

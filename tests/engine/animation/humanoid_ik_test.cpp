// The animator's IK pass on a small humanoid built in the test: what a
// behaviour reads in OnIkPass, and what the solve does with its requests.

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <vector>

#include "../math/math_expect.h"
#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "engine/scene/behaviour.h"
#include "small_humanoid.h"

namespace qor::engine {
namespace {

using testing::SmallHumanoid;

// Runs `pass` in the IK pass of every frame.
class IkProbe : public Behaviour {
 public:
  // Left empty, it makes no requests, and the frame keeps the sampled pose.
  std::function<void(Animator&)> pass;
  // Set by the fixture before the first frame; the callback dereferences it unchecked.
  Animator* animator = nullptr;

 protected:
  void OnIkPass() override {
    if (pass) pass(*animator);
  }
};

struct Placement {
  glm::vec3 position;
  glm::quat rotation;
};

// Local values in walk order, so two results of the same figure can be compared index by index.
std::vector<Placement> LocalPose(Node& root) {
  std::vector<Placement> pose;
  root.ForEachDescendant([&pose](Node& bone) {
    pose.push_back({bone.LocalPosition(), bone.LocalRotation()});
  });
  return pose;
}

class HumanoidIk : public ::testing::Test {
 protected:
  HumanoidIk() {
    // A bent knee and elbow, so each limb has an animated bend plane.
    figure.Bone(HumanBone::LeftUpperLeg).SetLocalRotation(Euler(-30, 0, 0));
    figure.Bone(HumanBone::LeftLowerLeg).SetLocalRotation(Euler(50, 0, 0));
    figure.Bone(HumanBone::RightLowerArm).SetLocalRotation(Euler(-60, 0, 0));
    // Comes after the bends, so that the held pose contains them. The right leg and left arm are
    // not bent here.
    figure.HoldCurrentPose();
    probe.animator = figure.animator;
  }

  // The pass stays installed until the next call replaces it, so a frame without requests needs an
  // explicit Frame(nullptr).
  void Frame(std::function<void(Animator&)> pass) {
    probe.pass = std::move(pass);
    scene.RunFrame(1.0f / 60);
  }

  Node& Bone(HumanBone bone) { return figure.Bone(bone); }

  // The order of these members matters: the figure is built in the scene, and the probe is added
  // to the figure's root.
  Scene scene;
  SmallHumanoid figure{scene};
  IkProbe& probe = figure.root.AddComponent<IkProbe>();
};

TEST_F(HumanoidIk, WeightsOfZeroLeaveEveryBoneExactlyAsSampled) {
  // A frame without requests gives the reference pose that the second frame must reproduce.
  Frame(nullptr);
  const std::vector<Placement> sampled = LocalPose(figure.root);
  Frame([](Animator& body) {
    for (const IkGoal goal :
         {IkGoal::LeftFoot, IkGoal::RightFoot, IkGoal::LeftHand, IkGoal::RightHand}) {
      body.SetGoalPosition(goal, {5, 5, 5});
      body.SetGoalRotation(goal, Euler(40, 10, 0));
      body.SetGoalPositionWeight(goal, 0);
      body.SetGoalRotationWeight(goal, 0);
    }
    for (const IkHint hint :
         {IkHint::LeftKnee, IkHint::RightKnee, IkHint::LeftElbow, IkHint::RightElbow}) {
      body.SetHintPosition(hint, {-5, 0, 5});
      body.SetHintWeight(hint, 0);
    }
    body.SetLookAtPosition({3, 0, -3});
    // The first value is the overall weight. The shares after it are full, so the 0 alone has to
    // cancel the look-at.
    body.SetLookAtWeights(LookAtWeights{0, 1, 1, 1, 0});
  });
  const std::vector<Placement> after = LocalPose(figure.root);
  ASSERT_EQ(after.size(), sampled.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Exact equality on purpose: solving a limb and blending the result in at 0 could still leave
    // rounding errors in the bones.
    EXPECT_EQ(after[i].position, sampled[i].position) << "bone " << i;
    EXPECT_EQ(after[i].rotation, sampled[i].rotation) << "bone " << i;
  }
}

TEST_F(HumanoidIk, TheIkPassReadsTheSampledGoalsAndBody) {
  // Moves the figure off the origin, so that values relative to the root would differ from the
  // world positions expected below.
  figure.root.SetPosition({2, 0, 1});
  Frame([this](Animator& body) {
    EXPECT_TRUE(VecNear(body.GoalPosition(IkGoal::LeftFoot), Bone(HumanBone::LeftFoot).Position()));
    EXPECT_TRUE(
        SameRotation(body.GoalRotation(IkGoal::LeftFoot), Bone(HumanBone::LeftFoot).Rotation()));
    EXPECT_TRUE(
        VecNear(body.GoalPosition(IkGoal::RightHand), Bone(HumanBone::RightHand).Position()));
    EXPECT_TRUE(VecNear(body.BodyPosition(), glm::vec3(2, 0.95f, 1)));
    EXPECT_TRUE(SameRotation(body.BodyRotation(), glm::quat(1, 0, 0, 0)));
  });
}

TEST_F(HumanoidIk, FullWeightPutsTheFootOnItsGoalWithTheGoalRotation) {
  const glm::vec3 goal(-0.25f, 0.2f, 0.3f);
  const glm::quat turned = Euler(-15, 20, 0);
  Frame([&](Animator& body) {
    body.SetGoalPosition(IkGoal::LeftFoot, goal);
    body.SetGoalPositionWeight(IkGoal::LeftFoot, 1);
    body.SetGoalRotation(IkGoal::LeftFoot, turned);
    body.SetGoalRotationWeight(IkGoal::LeftFoot, 1);
  });
  EXPECT_TRUE(VecNear(Bone(HumanBone::LeftFoot).Position(), goal));
  EXPECT_TRUE(SameRotation(Bone(HumanBone::LeftFoot).Rotation(), turned));
}

TEST_F(HumanoidIk, HalfWeightAimsHalfWay) {
  Frame(nullptr);
  const glm::vec3 animated = Bone(HumanBone::RightFoot).Position();
  // The offset of 0.2 up and forward, halved by the weight, gives the 0.1 expected on each axis.
  // The offset starts from the animated foot, which is why a frame without requests runs first.
  const glm::vec3 goal = animated + glm::vec3(0, 0.2f, 0.2f);
  Frame([&](Animator& body) {
    body.SetGoalPosition(IkGoal::RightFoot, goal);
    body.SetGoalPositionWeight(IkGoal::RightFoot, 0.5f);
  });
  EXPECT_TRUE(VecNear(Bone(HumanBone::RightFoot).Position(), animated + glm::vec3(0, 0.1f, 0.1f)));
}

TEST_F(HumanoidIk, TheHintChoosesTheSideTheKneeBendsTo) {
  // The right leg hangs straight; its goal pulls the foot up, and the hint
  // decides whether the knee goes out to the right or forward.
  for (const glm::vec3 hint : {glm::vec3(1, 0.5f, 0), glm::vec3(0.1f, 0.5f, 1)}) {
    Frame([&](Animator& body) {
      body.SetGoalPosition(IkGoal::RightFoot, glm::vec3(0.1f, 0.4f, 0));
      body.SetGoalPositionWeight(IkGoal::RightFoot, 1);
      body.SetHintPosition(IkHint::RightKnee, hint);
      body.SetHintWeight(IkHint::RightKnee, 1);
    });
    // The lower leg's origin is the knee. Measured from the top of the leg, x shows a bend to the
    // side and z a bend forward.
    const glm::vec3 knee =
        Bone(HumanBone::RightLowerLeg).Position() - Bone(HumanBone::RightUpperLeg).Position();
    EXPECT_TRUE(VecNear(Bone(HumanBone::RightFoot).Position(), glm::vec3(0.1f, 0.4f, 0)));
    // The first hint shares z = 0 with the goal, so the knee must gain no forward part. The second
    // shares the goal's x of 0.1 and lies at z = 1, which leaves forward as the direction.
    if (hint.x > 0.5f) {
      EXPECT_GT(knee.x, 0.2f);
      EXPECT_NEAR(knee.z, 0, 1e-3f);
    } else {
      EXPECT_GT(knee.z, 0.2f);
    }
  }
}

TEST_F(HumanoidIk, WithoutAHintAStraightLegBendsItsKneeForward) {
  // A straight leg has no bend plane of its own to keep, so without a hint a default direction has
  // to decide, and that is +z.
  Frame([](Animator& body) {
    body.SetGoalPosition(IkGoal::RightFoot, glm::vec3(0.1f, 0.35f, 0));
    body.SetGoalPositionWeight(IkGoal::RightFoot, 1);
  });
  const glm::vec3 knee = Bone(HumanBone::RightLowerLeg).Position();
  EXPECT_GT(knee.z, 0.2f);
}

TEST_F(HumanoidIk, TheBodyMovesFirstAndTheLimbsReachFromThere) {
  const glm::vec3 goal(0.45f, 1.1f, 0.2f);
  Frame([&](Animator& body) {
    body.SetBodyPosition(body.BodyPosition() + glm::vec3(0.5f, 0, 0));
    // Multiplied from the left, the turn is about the world's up axis, whatever rotation the body
    // already has.
    body.SetBodyRotation(AngleAxis(20, AxisUp) * body.BodyRotation());
    body.SetGoalPosition(IkGoal::RightHand, goal);
    body.SetGoalPositionWeight(IkGoal::RightHand, 1);
  });
  EXPECT_TRUE(VecNear(Bone(HumanBone::Hips).Position(), glm::vec3(0.5f, 0.95f, 0)));
  EXPECT_TRUE(SameRotation(Bone(HumanBone::Hips).Rotation(), AngleAxis(20, AxisUp)));
  // The goal is a world position and does not travel with the body. Solving the arm before moving
  // the body would carry the hand off its goal.
  EXPECT_TRUE(VecNear(Bone(HumanBone::RightHand).Position(), goal));
  // Nothing asked of the left leg: it moved with the body, unbent.
  EXPECT_TRUE(SameRotation(Bone(HumanBone::LeftLowerLeg).LocalRotation(), Euler(50, 0, 0)));
}

TEST_F(HumanoidIk, LookAtTurnsTheHeadWithinTheClampAndTheChestByItsShare) {
  // Level with the head, so that the turn is pure yaw.
  const glm::vec3 aside =
      Bone(HumanBone::Head).Position() + glm::vec3(5, 0, 0);  // 90 degrees right
  struct Case {
    // In the order used here: overall weight, body share, head share, eyes, clamp.
    LookAtWeights weights;
    float headTurn, chestTurn;  // degrees of yaw from +z
  };
  // The rows fit a limit of 180 * (1 - clamp) degrees: a clamp of 0.5 still lets the full 90
  // through, while 0.75 cuts it to 45. In the last row the chest takes half of those 45, and the
  // head, with no share of its own, is carried along to the same 22.5.
  for (const Case& c :
       {Case{{1, 0, 1, 0, 0}, 90, 0}, Case{{1, 0, 1, 0, 0.5f}, 90, 0},
        Case{{1, 0, 1, 0, 0.75f}, 45, 0}, Case{{0.5f, 0, 1, 0, 0}, 45, 0},
        Case{{1, 0.5f, 1, 0, 0}, 90, 45}, Case{{1, 0.5f, 0, 0, 0.75f}, 22.5f, 22.5f}}) {
    Frame([&](Animator& body) {
      body.SetLookAtPosition(aside);
      body.SetLookAtWeights(c.weights);
    });
    // This is a world direction, so it includes the turn of the chest: in the fifth row 45 of the
    // head's 90 degrees come from there.
    EXPECT_NEAR(SignedAngle(AxisForward, Bone(HumanBone::Head).Forward(), AxisUp), c.headTurn,
                0.05f);
    EXPECT_NEAR(SignedAngle(AxisForward, Bone(HumanBone::Chest).Forward(), AxisUp), c.chestTurn,
                0.05f);
  }
}

TEST_F(HumanoidIk, RequestsLastOneFrameAndUnknownEnumsThrow) {
  Frame([](Animator& body) {
    body.SetGoalPositionWeight(IkGoal::LeftHand, 1);
    body.SetHintWeight(IkHint::LeftElbow, 1);
    body.SetLookAtWeights(LookAtWeights{1, 0, 1, 0, 0});
  });
  // A frame that asks for nothing ends with all three weights at 0, so a behaviour has to repeat
  // its requests in each IK pass.
  Frame(nullptr);
  EXPECT_EQ(figure.animator->GoalRequest(IkGoal::LeftHand).positionWeight, 0);
  EXPECT_EQ(figure.animator->HintRequest(IkHint::LeftElbow).weight, 0);
  EXPECT_EQ(figure.animator->LookAtRequested().weights.weight, 0);
  EXPECT_THROW(figure.animator->SetGoalPosition(static_cast<IkGoal>(4), {}), std::out_of_range);
  EXPECT_THROW(figure.animator->SetHintWeight(static_cast<IkHint>(9), 1), std::out_of_range);
}

TEST_F(HumanoidIk, AnAnimatorThatIsNotHumanoidIgnoresTheRequests) {
  figure.animator->SetHuman(false);
  Frame(nullptr);
  const std::vector<Placement> sampled = LocalPose(figure.root);
  Frame([](Animator& body) {
    // Without humanoid roles the getter gives zero instead of a sampled foot position.
    EXPECT_TRUE(VecNear(body.GoalPosition(IkGoal::LeftFoot), glm::vec3(0)));
    // The body position takes effect without a weight, so this request would move the hips if it
    // were not ignored.
    body.SetBodyPosition({4, 4, 4});
    body.SetGoalPosition(IkGoal::LeftFoot, {0, 2, 0});
    body.SetGoalPositionWeight(IkGoal::LeftFoot, 1);
  });
  const std::vector<Placement> after = LocalPose(figure.root);
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].position, sampled[i].position);
}

}  // namespace
}  // namespace qor::engine

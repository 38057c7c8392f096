// The runner's facing: a humanoid held at its calibrated turn, a robot
// squared, levelled and centred by its shoulders.

#include "rig/runner_facing.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../engine/animation/small_humanoid.h"
#include "../engine/math/math_expect.h"
#include "engine/math/rotation.h"
#include "engine/scene/behaviour.h"
#include "small_robot.h"

namespace qor {
namespace {

using engine::Node;
using engine::SameRotation;
using engine::VecNear;

// Stands for an animation that turns its model a little every frame.
class Turner : public engine::Behaviour {
 public:
  glm::quat turn{1, 0, 0, 0};

 protected:
  // Turns on top of the rotation it finds, so the turns add up unless something puts the model
  // back between frames.
  void OnFrame() override { GetNode().RotateLocal(turn); }
};

// The scene must stay the first member, because the root is created in it.
struct FacingScene {
  engine::Scene scene;
  Node& root = scene.CreateNode("Runner movement root");

  // Only the animator and the root are set here. The carry rig is not passed in; the facing finds
  // it by itself on a robot.
  RunnerFacing& Attach(Node& model, engine::Animator* animator) {
    RunnerFacing& facing = model.AddComponent<RunnerFacing>();
    facing.animator = animator;
    facing.movementRoot = &root;
    return facing;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      scene.RunFrame(1.0f / 60);
  }
};

TEST(RunnerFacing, AHumanoidComesBackToItsCalibratedTurnEveryFrame) {
  FacingScene s;
  engine::testing::SmallHumanoid figure(s.scene, "Runner", &s.root);
  // The start is not the identity, so a facing that simply cleared the rotation would fail.
  const glm::quat start = engine::Euler(0, 5, 0);
  figure.root.SetLocalRotation(start);
  RunnerFacing& facing = s.Attach(figure.root, figure.animator);
  Turner& turner = figure.root.AddComponent<Turner>();
  turner.turn = engine::Euler(0, 12, 0);
  s.Frames(1);
  // The first frame takes the calibrated turn, and it must be the start without the Turner's 12
  // degrees in it.
  EXPECT_TRUE(facing.ready);
  EXPECT_TRUE(SameRotation(facing.calibrated, start));
  // Left alone, these five frames would add 60 degrees. The model must be back at the start after
  // each one.
  for (int frame = 0; frame < 5; ++frame) {
    s.Frames(1);
    EXPECT_TRUE(SameRotation(figure.root.LocalRotation(), start));
  }
}

TEST(RunnerFacing, ARobotIsTurnedSquareAndLevelAndCentredOverTheLane) {
  FacingScene s;
  s.root.SetPosition({-1.075f, 0, 0});
  testing::SmallRobot robot(s.scene, &s.root);
  robot.chassis.SetLocalRotation(engine::Euler(0, 35, 12));  // the run twists and tilts the body
  robot.HoldCurrentPose();
  s.Attach(robot.root, robot.animator);
  s.Frames(1);
  const glm::vec3 left = robot.rig->leftUpper->Position();
  const glm::vec3 right = robot.rig->rightUpper->Position();
  EXPECT_TRUE(VecNear(glm::normalize(right - left), glm::vec3(1, 0, 0)));
  // The middle between the shoulders, not the model's own origin, is what gets centred on the
  // root.
  EXPECT_NEAR((left.x + right.x) / 2, -1.075f, 1e-4f);
  EXPECT_NEAR(robot.root.Position().y, 0, 1e-5f);  // height and depth stay
  EXPECT_NEAR(robot.root.Position().z, 0, 1e-5f);
}

TEST(RunnerFacing, ASquareRobotIsOnlyMovedAcross) {
  FacingScene s;
  testing::SmallRobot robot(s.scene, &s.root);
  // Off in both x and z, to show that only the x offset is removed while the 0.1 in depth stays.
  robot.root.SetLocalPosition({0.2f, 0, 0.1f});
  s.Attach(robot.root, robot.animator);
  s.Frames(1);
  EXPECT_TRUE(SameRotation(robot.root.Rotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(VecNear(robot.root.Position(), glm::vec3(0, 0, 0.1f)));
}

TEST(RunnerFacing, AVerticalShoulderLineSkipsTheTurnButNotTheCentring) {
  FacingScene s;
  testing::SmallRobot robot(s.scene, &s.root);
  // Both shoulders share x = 0.3, so their line has no horizontal direction to square up. The
  // centring still works from their middle and moves the model by -0.3.
  robot.rig->rightUpper->SetLocalPosition({0.3f, 0.45f, 0});
  robot.rig->leftUpper->SetLocalPosition({0.3f, 0.05f, 0});  // straight below the right one
  robot.HoldCurrentPose();
  s.Attach(robot.root, robot.animator);
  s.Frames(1);
  EXPECT_TRUE(SameRotation(robot.root.Rotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_NEAR(robot.root.Position().x, -0.3f, 1e-5f);
}

TEST(RunnerFacing, ARobotWithoutAUsableCarryRigIsLeftAsAnimated) {
  FacingScene s;
  testing::SmallRobot robot(s.scene, &s.root);
  robot.root.SetLocalPlacement({0.2f, 0, 0}, engine::Euler(0, 20, 0));
  // The rig is still found, but with a shoulder missing there is no line to measure, so neither
  // the turn nor the shift is applied.
  robot.rig->leftUpper.Reset();
  RunnerFacing& facing = s.Attach(robot.root, robot.animator);
  s.Frames(2);
  EXPECT_EQ(facing.generic.Get(), robot.rig);
  EXPECT_TRUE(SameRotation(robot.root.LocalRotation(), engine::Euler(0, 20, 0)));
  EXPECT_TRUE(VecNear(robot.root.Position(), glm::vec3(0.2f, 0, 0)));

  // Now there is no rig at all. The handle is cleared too, so the facing has to cope with finding
  // nothing when it looks again.
  robot.rig->Destroy();
  facing.generic.Reset();
  s.Frames(2);
  EXPECT_TRUE(VecNear(robot.root.Position(), glm::vec3(0.2f, 0, 0)));
}

TEST(RunnerFacing, WithoutAnAnimatorNothingMoves) {
  FacingScene s;
  testing::SmallRobot robot(s.scene, &s.root);
  robot.root.SetLocalPosition({0.2f, 0, 0});
  // The robot's rig is complete and the model stands 0.2 off, so only the null animator can be
  // what keeps it from being centred.
  s.Attach(robot.root, nullptr);
  s.Frames(1);
  EXPECT_TRUE(VecNear(robot.root.Position(), glm::vec3(0.2f, 0, 0)));
}

}  // namespace
}  // namespace qor

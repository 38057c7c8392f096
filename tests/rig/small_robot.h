#pragma once
// A runner that is not humanoid, built in a test's own scene: a chassis
// with two arm chains of plain nodes (shoulder, forearm, claw) and a head,
// an animator whose one state holds the recorded pose (so each frame's
// sampling puts the arms back), and a carry rig naming the chains.

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "rig/generic_carry_rig.h"

namespace qor::testing {

class SmallRobot {
 public:
  explicit SmallRobot(engine::Scene& scene, engine::Node* parent = nullptr)
      : root(scene.CreateNode("Robot", parent)),
        chassis(scene.CreateNode("Chassis", &root)),
        head(scene.CreateNode("Head unit", &chassis)) {
    chassis.SetLocalPosition({0, 0.62f, 0});
    head.SetLocalPosition({0, 0.5f, 0});
    animator = &root.AddComponent<engine::Animator>();
    rig = &root.AddComponent<GenericCarryRig>();
    for (const float side : {-1.0f, 1.0f}) {
      engine::Node& upper =
          scene.CreateNode(side < 0 ? "Left shoulder" : "Right shoulder", &chassis);
      upper.SetLocalPosition({0.3f * side, 0.45f, 0});
      engine::Node& lower = scene.CreateNode(side < 0 ? "Left forearm" : "Right forearm", &upper);
      lower.SetLocalPosition({0, -0.28f, 0});
      engine::Node& hand = scene.CreateNode(side < 0 ? "Left claw" : "Right claw", &lower);
      hand.SetLocalPosition({0, -0.26f, 0});
      (side < 0 ? rig->leftUpper : rig->rightUpper) = &upper;
      (side < 0 ? rig->leftLower : rig->rightLower) = &lower;
      (side < 0 ? rig->leftHand : rig->rightHand) = &hand;
    }
    rig->head = &head;
    HoldCurrentPose();
  }

  // Makes the current local placement of every joint the animated pose.
  void HoldCurrentPose() {
    auto hold = std::make_shared<engine::AnimationClip>("RobotRun", true, 1.0f);
    root.ForEachDescendant([&hold](engine::Node& joint) {
      hold->SetPositionCurve(joint.Name(), {{0.0f, joint.LocalPosition()}});
      hold->SetRotationCurve(joint.Name(), {{0.0f, joint.LocalRotation()}});
    });
    auto controller = std::make_shared<engine::AnimatorController>("Small robot");
    controller->AddState("Run", hold);
    animator->SetController(controller);
  }

  engine::Node& root;
  engine::Node& chassis;
  engine::Node& head;
  engine::Animator* animator = nullptr;
  GenericCarryRig* rig = nullptr;
};

}  // namespace qor::testing

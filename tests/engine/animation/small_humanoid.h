#pragma once
// A humanoid skeleton of plain nodes, built in a test's own scene with the
// proportions of the game's runners: every bone role, mapped by name, and
// an animator whose states "Idle" and "Run" hold the pose the skeleton had
// when it was recorded, so that each frame's sampling puts every bone back
// there before the IK pass and the after-animation steps change it.

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine::testing {

class SmallHumanoid {
 public:
  explicit SmallHumanoid(Scene& scene, const std::string& name = "Figure", Node* parent = nullptr)
      : root(scene.CreateNode(name, parent)) {
    Node& hips = Add(root, HumanBone::Hips, {0, 0.95f, 0});
    Node& spine = Add(hips, HumanBone::Spine, {0, 0.1f, 0});
    Node& chest = Add(spine, HumanBone::Chest, {0, 0.17f, 0});
    Node& neck = Add(chest, HumanBone::Neck, {0, 0.21f, 0});
    Add(neck, HumanBone::Head, {0, 0.09f, 0});
    for (const float side : {-1.0f, 1.0f}) {
      const bool left = side < 0;
      Node& arm = Add(chest, left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm,
                      {0.19f * side, 0.17f, 0});
      Node& elbow =
          Add(arm, left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm, {0, -0.27f, 0});
      Add(elbow, left ? HumanBone::LeftHand : HumanBone::RightHand, {0, -0.25f, 0});
      Node& thigh = Add(hips, left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg,
                        {0.1f * side, -0.06f, 0});
      Node& shin =
          Add(thigh, left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg, {0, -0.41f, 0});
      Node& foot = Add(shin, left ? HumanBone::LeftFoot : HumanBone::RightFoot, {0, -0.4f, 0});
      Add(foot, left ? HumanBone::LeftToes : HumanBone::RightToes, {0, -0.05f, 0.13f});
    }
    animator = &root.AddComponent<Animator>();
    animator->SetHuman(true);
    animator->MapHumanBonesByName();
    HoldCurrentPose();
  }

  Node& Bone(HumanBone bone) const { return *animator->GetBone(bone); }

  // Makes the current local placement of every bone the animated pose of
  // both states, keeping the state that plays.
  void HoldCurrentPose() {
    auto hold = std::make_shared<AnimationClip>("Hold", true, 1.0f);
    root.ForEachDescendant([&hold](Node& bone) {
      hold->SetPositionCurve(bone.Name(), {{0.0f, bone.LocalPosition()}});
      hold->SetRotationCurve(bone.Name(), {{0.0f, bone.LocalRotation()}});
    });
    auto controller = std::make_shared<AnimatorController>("Small humanoid");
    controller->AddState("Idle", hold);
    controller->AddState("Run", hold);
    const AnimatorStateInfo playing = animator->CurrentStateInfo();
    animator->SetController(controller);
    if (playing.valid) animator->Play(playing.name);
  }

  Node& root;
  Animator* animator = nullptr;

 private:
  static Node& Add(Node& parent, HumanBone bone, const glm::vec3& offset) {
    Node& node = parent.GetScene().CreateNode(std::string(HumanBoneName(bone)), &parent);
    node.SetLocalPosition(offset);
    return node;
  }
};

}  // namespace qor::engine::testing

#include "rig/crawl_motion.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/animation/two_bone_chain.h"
#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

using engine::HumanBone;
using engine::Node;

constexpr float PaddleRate = 6;  // radians a second: one paddle every ~1.05 s

}  // namespace

void CrawlMotion::OnEnterScene() {
  Bind();
}

void CrawlMotion::Bind() {
  engine::Animator* found = GetNode().GetComponent<engine::Animator>();
  animator = found;
  if (!found || !found->IsHuman()) return;
  hips = found->GetBone(HumanBone::Hips);
  spine = found->GetBone(HumanBone::Spine);
  leftThigh = found->GetBone(HumanBone::LeftUpperLeg);
  leftShin = found->GetBone(HumanBone::LeftLowerLeg);
  leftFoot = found->GetBone(HumanBone::LeftFoot);
  rightThigh = found->GetBone(HumanBone::RightUpperLeg);
  rightShin = found->GetBone(HumanBone::RightLowerLeg);
  rightFoot = found->GetBone(HumanBone::RightFoot);
  leftArm = found->GetBone(HumanBone::LeftUpperArm);
  leftElbow = found->GetBone(HumanBone::LeftLowerArm);
  leftHand = found->GetBone(HumanBone::LeftHand);
  rightArm = found->GetBone(HumanBone::RightUpperArm);
  rightElbow = found->GetBone(HumanBone::RightLowerArm);
  rightHand = found->GetBone(HumanBone::RightHand);
  head = found->GetBone(HumanBone::Head);
}

void CrawlMotion::SamplePose() {
  Pose();
}

void CrawlMotion::OnAfterAnimation() {
  Pose();
}

void CrawlMotion::Solve(Node* a, Node* b, Node* c, const glm::vec3& target, const glm::vec3& bend) {
  engine::AimTwoBoneChain(a, b, c, target, bend);
}

void CrawlMotion::Pose() {
  // 1. Only while active, with a root to lay out from and a body to lay.
  if (!active) return;
  if (!hips.IsLive()) Bind();
  Node* root = movementRoot.Get();
  Node* hipsBone = hips.Get();
  Node* spineBone = spine.Get();
  if (root == nullptr || hipsBone == nullptr || spineBone == nullptr) return;

  // 2. The paddle clock and the layout frame.
  phase += PaddleRate * GetScene().Clock().DeltaTime();
  const Frame frame{root->Position(), root->Right(), root->Forward()};
  const auto target = [&frame](float x, float y, float z) {
    return frame.origin + x * frame.right + y * engine::AxisUp + z * frame.forward;
  };
  const float s = std::sin(phase);

  // 3-4. The body flat along the run, the chest straight on from it.
  LayAlong(*hipsBone, spineBone->Position(), frame.forward);
  const Node* upper = head.IsLive() ? head.Get() : leftArm.IsLive() ? leftArm.Get() : spineBone;
  LayAlong(*spineBone, upper->Position(), frame.forward);

  // 5. Just above the ground, a little behind the root.
  hipsBone->SetPosition(target(0, 0.29f, -0.12f));

  // 6. Shoulders level across the run.
  LevelShoulders(*hipsBone, frame);

  // 7. Legs trailing behind, knees bending forward.
  Solve(leftThigh.Get(), leftShin.Get(), leftFoot.Get(), target(-0.18f, 0.1f, -0.88f),
        frame.forward);
  Solve(rightThigh.Get(), rightShin.Get(), rightFoot.Get(), target(0.18f, 0.1f, -0.88f),
        frame.forward);

  // 8. Hands paddling ahead in opposite phase, elbows out.
  const float g = 0.2f * s;
  Solve(leftArm.Get(), leftElbow.Get(), leftHand.Get(), target(-0.32f, 0.09f, 0.65f - g),
        -frame.right);
  Solve(rightArm.Get(), rightElbow.Get(), rightHand.Get(), target(0.32f, 0.09f, 0.65f + g),
        frame.right);
}

// Turns `bone` so that the line from it to `toward` points along `forward`.
void CrawlMotion::LayAlong(Node& bone, const glm::vec3& toward, const glm::vec3& forward) {
  const glm::vec3 d = toward - bone.Position();
  if (!(glm::dot(d, d) > 0.001f)) return;
  bone.SetRotation(engine::FromToRotation(glm::normalize(d), forward) * bone.Rotation());
}

void CrawlMotion::LevelShoulders(Node& hipsBone, const Frame& frame) {
  const Node* left = leftArm.Get();
  const Node* right = rightArm.Get();
  if (left == nullptr || right == nullptr) return;
  const glm::vec3 p = engine::ProjectOnPlane(right->Position() - left->Position(), frame.forward);
  if (!(glm::dot(p, p) > 0.001f)) return;
  const float angle = engine::SignedAngle(p, frame.right, frame.forward);
  hipsBone.SetRotation(engine::AngleAxis(angle, frame.forward) * hipsBone.Rotation());
}

void CrawlMotion::RemapReferences(const engine::ReferenceRemap& remap) {
  for (engine::NodeHandle* bone : {&hips, &spine, &leftThigh, &leftShin, &leftFoot, &rightThigh,
                                   &rightShin, &rightFoot, &leftArm, &leftElbow, &leftHand,
                                   &rightArm, &rightElbow, &rightHand, &head, &movementRoot}) {
    remap(*bone);
  }
  remap(animator);
}

}  // namespace qor

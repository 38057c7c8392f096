#include "rig/runner_facing.h"

#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"

namespace qor {

using engine::AxisForward;
using engine::AxisRight;
using engine::AxisUp;
using engine::Node;

void RunnerFacing::OnStart() {
  calibrated = GetNode().LocalRotation();
  ready = true;
}

void RunnerFacing::OnAfterAnimation() {
  // 1-2. A humanoid simply keeps its calibrated turn.
  const engine::Animator* model = animator.Get();
  if (model == nullptr || !ready) return;
  Node& node = GetNode();
  if (model->IsHuman()) {
    node.SetLocalRotation(calibrated);
    return;
  }

  // 3. Any other model needs its carry rig's shoulders.
  if (!generic.IsLive()) generic = node.GetComponent<GenericCarryRig>();
  const GenericCarryRig* rig = generic.Get();
  if (rig == nullptr || !rig->leftUpper.IsLive() || !rig->rightUpper.IsLive()) return;

  // 4. Square and level.
  SquareShoulders(*rig);

  // 5. The shoulders' midpoint over the lane; height and depth stay.
  if (const Node* root = movementRoot.Get()) {
    const float middle = (rig->leftUpper->Position().x + rig->rightUpper->Position().x) / 2;
    glm::vec3 position = node.Position();
    position.x += root->Position().x - middle;
    node.SetPosition(position);
  }
}

void RunnerFacing::SquareShoulders(const GenericCarryRig& rig) {
  Node& node = GetNode();
  const glm::vec3 s = rig.rightUpper->Position() - rig.leftUpper->Position();
  // The horizontal part of the shoulder line crossed with up.
  const glm::vec3 f(s.y * AxisUp.z - s.z * AxisUp.y, 0, s.x * AxisUp.y - s.y * AxisUp.x);
  if (!(f.x * f.x + f.z * f.z > 0.001f)) return;
  const glm::quat yaw = engine::AngleAxis(engine::SignedAngle(f, AxisForward, AxisUp), AxisUp);
  const glm::vec3 turned = yaw * (rig.rightUpper->Position() - rig.leftUpper->Position());
  const glm::quat roll =
      engine::AngleAxis(engine::SignedAngle(turned, AxisRight, AxisForward), AxisForward);
  node.SetRotation((roll * yaw) * node.Rotation());
}

void RunnerFacing::RemapReferences(const engine::ReferenceRemap& remap) {
  remap(animator);
  remap(movementRoot);
  remap(generic);
}

}  // namespace qor

#include "rig/generic_carry_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/two_bone_chain.h"
#include "engine/math/axes.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

constexpr float Pi = 3.14159265f;
constexpr glm::vec3 Handle(0, 0.66f, 0);  // the bag's handle, in the bag's own space

}  // namespace

void GenericCarryRig::Reach(const glm::vec3& p) {
  reach = ReachSeconds;
  pickup = p + 0.5f * engine::AxisUp;
}

void GenericCarryRig::Solve(engine::Node* a, engine::Node* b, engine::Node* c,
                            const glm::vec3& target, const glm::vec3& bend) {
  engine::AimTwoBoneChain(a, b, c, target, bend);
}

void GenericCarryRig::OnAfterAnimation() {
  // 1. Nothing to carry, nothing to do.
  const engine::Node* carriedBag = bag.Get();
  if (carriedBag == nullptr) return;

  // 2. The right hand on the handle, the elbow out to the right; a hidden
  // bag (a lost run's) is let go, and the arm follows the animation.
  if (carriedBag->IsActiveInHierarchy()) {
    Solve(rightUpper.Get(), rightLower.Get(), rightHand.Get(), carriedBag->TransformPoint(Handle),
          engine::AxisRight);
  }

  // 3. Holding the sapling: the reach waits until it is planted or dropped.
  const engine::Node* sapling = held.Get();
  if (sapling != nullptr && sapling->IsActiveInHierarchy()) {
    Solve(leftUpper.Get(), leftLower.Get(), leftHand.Get(),
          sapling->Position() + 0.1f * engine::AxisUp, -engine::AxisRight);
    return;
  }

  // 4. A reach: out to the pickup point and back on a half sine.
  if (!(reach > 0)) return;
  reach -= GetScene().Clock().DeltaTime();
  const engine::Node* hand = leftHand.Get();
  if (hand == nullptr) return;
  const glm::vec3 h = hand->Position();
  const float c =
      std::clamp(std::sin(Pi * std::clamp(reach / ReachSeconds, 0.0f, 1.0f)), 0.0f, 1.0f);
  Solve(leftUpper.Get(), leftLower.Get(), leftHand.Get(), h + c * (pickup - h), -engine::AxisRight);
}

void GenericCarryRig::RemapReferences(const engine::ReferenceRemap& remap) {
  for (engine::NodeHandle* bone : {&leftUpper, &leftLower, &leftHand, &rightUpper, &rightLower,
                                   &rightHand, &head, &bag, &held}) {
    remap(*bone);
  }
}

}  // namespace qor

#include "rig/bag_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

using engine::AxisForward;
using engine::AxisRight;
using engine::AxisUp;
using engine::HumanBone;
using engine::IkGoal;
using engine::IkHint;
using engine::Node;

constexpr float Pi = 3.14159265f;
constexpr glm::vec3 Handle(0, 0.66f, 0);  // the bag's handle, in the bag's own space
constexpr float FootBlendRate = 10;       // full foot placement in 0.1 s

// The direction the toes point: from the foot to the toes bone, or the
// animated foot rotation's forward without toes.
glm::vec3 ToeDirection(const Node* foot, const Node* toes, const glm::quat& footRotation) {
  if (foot != nullptr && toes != nullptr) return toes->Position() - foot->Position();
  return footRotation * AxisForward;
}

}  // namespace

void BagPose::OnEnterScene() {
  animator = GetNode().GetComponent<engine::Animator>();
  crawl = GetNode().GetComponent<CrawlMotion>();
  BindFeet();
}

void BagPose::BindFeet() {
  const engine::Animator* body = animator.Get();
  if (body == nullptr || !body->IsHuman()) return;
  hips = body->GetBone(HumanBone::Hips);
  leftFoot = body->GetBone(HumanBone::LeftFoot);
  rightFoot = body->GetBone(HumanBone::RightFoot);
  leftToe = body->GetBone(HumanBone::LeftToes);
  rightToe = body->GetBone(HumanBone::RightToes);
  const Node* leftLeg = body->GetBone(HumanBone::LeftUpperLeg);
  const Node* rightLeg = body->GetBone(HumanBone::RightUpperLeg);
  stance =
      leftLeg != nullptr && rightLeg != nullptr
          ? std::clamp(glm::distance(leftLeg->Position(), rightLeg->Position()) / 2, 0.095f, 0.16f)
          : 0.12f;
}

void BagPose::Reach(const glm::vec3& position) {
  pickup = ReachSeconds;
  pickupPoint = position + 0.55f * AxisUp;
}

void BagPose::OnFrame() {
  pickup = std::max(0.0f, pickup - GetScene().Clock().DeltaTime());
}

void BagPose::OnIkPass() {
  // 1. A bag to carry on a humanoid, and the bones bound.
  engine::Animator* body = animator.Get();
  if (!bag.IsLive() || body == nullptr || !body->IsHuman()) return;
  if (!hips.IsLive()) BindFeet();
  const Node* hipsBone = hips.Get();
  const Node* movementRoot = root.Get();
  if (hipsBone == nullptr || movementRoot == nullptr) return;

  // 2-3. The animated hips, feet and toe directions.
  const glm::vec3 h = hipsBone->Position();
  const glm::vec3 pl = body->GoalPosition(IkGoal::LeftFoot);
  const glm::vec3 pr = body->GoalPosition(IkGoal::RightFoot);
  const glm::quat rl = body->GoalRotation(IkGoal::LeftFoot);
  const glm::quat rr = body->GoalRotation(IkGoal::RightFoot);
  const glm::vec3 dl = ToeDirection(leftFoot.Get(), leftToe.Get(), rl);
  const glm::vec3 dr = ToeDirection(rightFoot.Get(), rightToe.Get(), rr);

  // 4-5. The upper body squared to the run and the hips over the lane.
  const glm::vec3 o = AlignBody(*body, h);

  // 6-8. The feet on their tracks while running. A crawl lays the body,
  // legs and arms out again after this pass, but not the head, and its arms
  // keep the twist the hands' goals gave them, so the pass still runs then.
  BlendFeet(*body);
  GuideFoot(IkGoal::LeftFoot, IkHint::LeftKnee, -1, pl + o, rl, dl, h + o);
  GuideFoot(IkGoal::RightFoot, IkHint::RightKnee, 1, pr + o, rr, dr, h + o);

  // 9. The right hand on the bag's handle; a hidden bag (a lost run's) is
  // let go, and the arm follows the animation.
  if (bag->IsActiveInHierarchy()) {
    body->SetGoalPositionWeight(IkGoal::RightHand, 1);
    body->SetGoalPosition(IkGoal::RightHand, bag->TransformPoint(Handle));
  } else {
    body->SetGoalPositionWeight(IkGoal::RightHand, 0);
  }

  // 10. Eyes on the road ahead.
  body->SetLookAtWeights(engine::LookAtWeights{0.75f, 0, 0.9f, 0.3f, 0.5f});
  body->SetLookAtPosition(movementRoot->Position() + 12.0f * AxisForward + 1.65f * AxisUp);

  // 11. The left hand: on the sapling, or reaching for what was collected.
  GuideLeftHand(*body);
}

glm::vec3 BagPose::AlignBody(engine::Animator& body, const glm::vec3& hipsPosition) {
  const Node* leftArm = body.GetBone(HumanBone::LeftUpperArm);
  const Node* rightArm = body.GetBone(HumanBone::RightUpperArm);
  if (leftArm == nullptr || rightArm == nullptr) return glm::vec3(0.0f);
  const glm::quat b = body.BodyRotation();
  const glm::vec3 s = rightArm->Position() - leftArm->Position();
  const glm::vec3 f = glm::cross(s, AxisUp);
  if (!(glm::dot(f, f) > 0.001f)) return glm::vec3(0.0f);

  // Yaw onto the run, then roll the shoulders level.
  const glm::quat y = engine::AngleAxis(engine::SignedAngle(f, AxisForward, AxisUp), AxisUp);
  const glm::vec3 turned = y * s;
  const glm::quat r =
      engine::AngleAxis(engine::SignedAngle(turned, AxisRight, AxisForward), AxisForward);
  const glm::quat q = r * y;

  const glm::vec3 p = body.BodyPosition();
  const glm::vec3 hipsNow = hips->Position();
  body.SetBodyRotation(q * b);
  const glm::vec3 placed(root->Position().x - (q * (hipsNow - p)).x, p.y, p.z);
  body.SetBodyPosition(placed);
  return placed + q * (hipsPosition - p) - hipsPosition;
}

bool BagPose::Running(const engine::Animator& body) const {
  return body.CurrentStateInfo().IsName("Run") ||
         (body.IsInTransition() && body.NextStateInfo().IsName("Run"));
}

void BagPose::BlendFeet(const engine::Animator& body) {
  if (crawl.IsLive() && crawl->active) {
    footBlend = 0;
    return;
  }
  const float step = FootBlendRate * GetScene().Clock().DeltaTime();
  footBlend = engine::MoveTowards(footBlend, Running(body) ? 1.0f : 0.0f, step);
}

void BagPose::GuideFoot(IkGoal goal, IkHint knee, float side, const glm::vec3& position,
                        const glm::quat& rotation, const glm::vec3& direction,
                        const glm::vec3& hip) {
  engine::Animator& body = *animator;
  body.SetGoalPositionWeight(goal, footBlend);
  body.SetGoalRotationWeight(goal, footBlend);
  body.SetHintWeight(knee, footBlend);
  if (footBlend <= 0) return;

  // The animated height and stride stay; the track across is fixed.
  const glm::vec3 rootPosition = root->Position();
  const float x = rootPosition.x + side * stance;
  body.SetGoalPosition(goal, glm::vec3(x, position.y, position.z));

  // Toes swung straight forward, keeping their pitch.
  if (glm::dot(direction, direction) > 0.00001f) {
    const glm::vec3 ahead(0, direction.y,
                          std::sqrt(direction.x * direction.x + direction.z * direction.z));
    body.SetGoalRotation(goal, engine::FromToRotation(direction, ahead) * rotation);
  } else {
    body.SetGoalRotation(goal, rotation);
  }

  // The knee above the track, a little over half way up and ahead of the hips.
  body.SetHintPosition(
      knee, glm::vec3(x, rootPosition.y + 0.55f * (hip.y - rootPosition.y), hip.z + 0.65f));
}

void BagPose::GuideLeftHand(engine::Animator& body) {
  const Node* sapling = held.Get();
  if (sapling != nullptr && sapling->IsActiveInHierarchy()) {
    body.SetGoalPositionWeight(IkGoal::LeftHand, 0.95f);
    body.SetGoalPosition(IkGoal::LeftHand, sapling->TransformPoint(glm::vec3(0, 0.15f, 0)));
    body.SetHintWeight(IkHint::LeftElbow, 0.65f);
    body.SetHintPosition(IkHint::LeftElbow, root->TransformPoint(glm::vec3(-0.5f, 1.05f, -0.15f)));
    return;
  }
  // A half-sine pulse: 0 as the reach starts, 0.95 half way, 0 after 0.38 s.
  body.SetGoalPositionWeight(IkGoal::LeftHand,
                             0.95f * std::sin(Pi * std::clamp(pickup / ReachSeconds, 0.0f, 1.0f)));
  const glm::vec3 a = root->Position() + glm::vec3(-0.4f, 1.0f, 0.3f);
  body.SetGoalPosition(IkGoal::LeftHand, a + 0.65f * (pickupPoint - a));
  body.SetHintWeight(IkHint::LeftElbow, 0);
}

void BagPose::RemapReferences(const engine::ReferenceRemap& remap) {
  for (engine::NodeHandle* node :
       {&bag, &root, &held, &hips, &leftFoot, &rightFoot, &leftToe, &rightToe}) {
    remap(*node);
  }
  remap(animator);
  remap(crawl);
}

}  // namespace qor

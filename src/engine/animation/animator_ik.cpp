// The humanoid IK pass of Animator: the animated goals and body recorded
// after sampling, the requests of the behaviours' OnIkPass, and the solve
// that applies them before the after-animation step.

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_chain.h"
#include "engine/math/angles.h"
#include "engine/math/axes.h"
#include "engine/math/rotation.h"
#include "engine/scene/node.h"

namespace qor::engine {
namespace {

// The bones of each limb chain, in IkGoal (and IkHint) order.
struct LimbBones {
  HumanBone upper, middle, end;
};
// A limb's index here also picks its entry in goals_, hints_ and animatedGoals_, and IsLeg counts
// on the two legs coming first. Reordering the rows means changing all of these.
constexpr std::array<LimbBones, IkGoalCount> Limbs = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

bool IsLeg(size_t limb) {
  return limb < 2;
}

float Weight(float weight) {
  return std::clamp(weight, 0.0f, 1.0f);
}

template <class Enum>
size_t IndexOf(Enum value, size_t count, const char* what) {
  // A negative value becomes a huge size_t, so the single comparison below catches both ends of
  // the range.
  const auto index = static_cast<size_t>(value);
  if (index >= count)
    throw std::out_of_range(std::string("unknown ") + what + " " + std::to_string(index));
  return index;
}

}  // namespace

// --- Reading the animated pose ---------------------------------------------------

glm::vec3 Animator::GoalPosition(IkGoal goal) const {
  return animatedGoals_[IndexOf(goal, IkGoalCount, "IK goal")].position;
}

glm::quat Animator::GoalRotation(IkGoal goal) const {
  return animatedGoals_[IndexOf(goal, IkGoalCount, "IK goal")].rotation;
}

// --- Requests --------------------------------------------------------------------

void Animator::SetBodyPosition(const glm::vec3& position) {
  // Setting only the position leaves bodyRotation_ as sampled, so SolveIk, which writes both,
  // keeps the animated rotation; the same holds the other way round.
  bodyPosition_ = position;
  bodySet_ = true;
}

void Animator::SetBodyRotation(const glm::quat& rotation) {
  bodyRotation_ = glm::normalize(rotation);
  bodySet_ = true;
}

void Animator::SetGoalPosition(IkGoal goal, const glm::vec3& position) {
  goals_[IndexOf(goal, IkGoalCount, "IK goal")].position = position;
}

void Animator::SetGoalPositionWeight(IkGoal goal, float weight) {
  // Stored as given and clamped only in SolveLimb: a weight of 1.5 reads back as 1.5 through
  // GoalRequest but acts as 1.
  goals_[IndexOf(goal, IkGoalCount, "IK goal")].positionWeight = weight;
}

void Animator::SetGoalRotation(IkGoal goal, const glm::quat& rotation) {
  goals_[IndexOf(goal, IkGoalCount, "IK goal")].rotation = glm::normalize(rotation);
}

void Animator::SetGoalRotationWeight(IkGoal goal, float weight) {
  goals_[IndexOf(goal, IkGoalCount, "IK goal")].rotationWeight = weight;
}

void Animator::SetHintPosition(IkHint hint, const glm::vec3& position) {
  hints_[IndexOf(hint, IkHintCount, "IK hint")].position = position;
}

void Animator::SetHintWeight(IkHint hint, float weight) {
  hints_[IndexOf(hint, IkHintCount, "IK hint")].weight = weight;
}

void Animator::SetLookAtPosition(const glm::vec3& position) {
  lookAt_.position = position;
}

void Animator::SetLookAtWeights(const LookAtWeights& weights) {
  lookAt_.weights = weights;
}

const IkGoalRequest& Animator::GoalRequest(IkGoal goal) const {
  return goals_[IndexOf(goal, IkGoalCount, "IK goal")];
}

const IkHintRequest& Animator::HintRequest(IkHint hint) const {
  return hints_[IndexOf(hint, IkHintCount, "IK hint")];
}

// --- The pass --------------------------------------------------------------------

void Animator::SampleAnimation(float deltaTime) {
  // The pose must be written first, because BeginIkPass reads the bones' world placements.
  // Evaluate itself leaves the requests alone, so calling it with 0 between the two passes does
  // not drop them.
  Evaluate(deltaTime);
  BeginIkPass();
}

void Animator::BeginIkPass() {
  // Everything is reset before the humanoid test, so last frame's requests and placements cannot
  // linger when the flag is off or a bone is missing.
  goals_.fill(IkGoalRequest{});
  hints_.fill(IkHintRequest{});
  lookAt_ = LookAtRequest{};
  bodySet_ = false;
  animatedGoals_.fill(Placement{});
  bodyPosition_ = glm::vec3(0.0f);
  bodyRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!humanoid_) return;
  for (size_t limb = 0; limb < IkGoalCount; ++limb) {
    if (const Node* end = GetBone(Limbs[limb].end)) {
      animatedGoals_[limb] = Placement{end->Position(), end->Rotation()};
    }
  }
  if (const Node* hips = GetBone(HumanBone::Hips)) {
    // Written straight to the fields, since the setters would raise bodySet_ and make SolveIk
    // place the hips without a request.
    bodyPosition_ = hips->Position();
    bodyRotation_ = hips->Rotation();
  }
}

void Animator::ApplyAnimation() {
  if (humanoid_) SolveIk();
}

void Animator::SolveIk() {
  // The hips go first because moving them carries the limbs along, and the goals are world
  // positions that the chains must reach from the final body placement.
  if (bodySet_) {
    if (Node* hips = GetBone(HumanBone::Hips)) hips->SetPlacement(bodyPosition_, bodyRotation_);
  }
  for (size_t limb = 0; limb < IkGoalCount; ++limb)
    SolveLimb(limb);
  SolveLookAt();
}

void Animator::SolveLimb(size_t limb) {
  const IkGoalRequest& goal = goals_[limb];
  const float positionWeight = Weight(goal.positionWeight);
  const float rotationWeight = Weight(goal.rotationWeight);
  // Written as negated comparisons so that a NaN weight counts as no request.
  if (!(positionWeight > 0.0f) && !(rotationWeight > 0.0f)) return;
  Node* end = GetBone(Limbs[limb].end);
  if (end == nullptr) return;
  Node* upper = GetBone(Limbs[limb].upper);
  Node* middle = GetBone(Limbs[limb].middle);
  // Without an upper or middle bone the chain is skipped, but the end bone can still take its
  // rotation below.
  if (positionWeight > 0.0f && upper != nullptr && middle != nullptr) {
    // With the end at x = 0, a goal at x = 10 and a weight of 0.25, the chain aims at x = 2.5.
    const glm::vec3 target = Lerp(end->Position(), goal.position, positionWeight);
    AimTwoBoneChain(upper, middle, end, target, BendFor(limb, *upper, *middle, target));
  }
  // Done after the chain, because moving the upper bones also turns the end; the blend starts from
  // the rotation it has now.
  if (rotationWeight > 0.0f)
    end->SetRotation(Slerp(end->Rotation(), goal.rotation, rotationWeight));
}

// Gives the direction, from the upper joint, in which the middle joint should bend. At hint weight
// 0 it points at the animated joint, which keeps the animated bend.
glm::vec3 Animator::BendFor(size_t limb, const Node& upper, const Node& middle,
                            const glm::vec3& target) const {
  const IkHintRequest& hint = hints_[limb];
  const glm::vec3 joint = middle.Position();
  const glm::vec3 bend = Lerp(joint, hint.position, Weight(hint.weight)) - upper.Position();
  const glm::vec3 across = ProjectOnPlane(bend, target - upper.Position());
  // The limit is on the squared length, so it stands for 0.0001 units off the line to the target.
  // A leg with its hip at (0,2,0), knee at (0,1,0) and target at (0,0,0) has nothing across that
  // line and takes the fallback, as does a hint lying on the line.
  if (glm::dot(across, across) > 1e-8f) return bend;
  // A limb sampled straight has no bend plane of its own: knees go forward,
  // elbows back, as the body faces.
  const Node* hips = GetBone(HumanBone::Hips);
  const glm::vec3 forward = hips != nullptr ? hips->Forward() : AxisForward;
  return IsLeg(limb) ? forward : -forward;
}

void Animator::SolveLookAt() {
  const LookAtWeights& weights = lookAt_.weights;
  const float overall = Weight(weights.weight);
  if (!(overall > 0.0f)) return;
  Node* head = GetBone(HumanBone::Head);
  if (head == nullptr) return;

  // The turn from the animated facing toward the target, within the clamp.
  const glm::vec3 facing = head->Forward();
  const glm::vec3 toTarget = lookAt_.position - head->Position();
  const float angle = Angle(facing, toTarget);
  // Leaves when the head already faces the target, which also keeps the division by angle below
  // from being 0 / 0.
  if (!(angle > 0.0f)) return;
  // Angles are in degrees. A clamp of 0 allows the full turn and 1 allows none; for a target 90
  // degrees away, a clamp of 0.75 allows 45, so the Slerp goes halfway.
  const float allowed = std::min(angle, 180.0f * (1.0f - Weight(weights.clamp)));
  const glm::quat turn =
      Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FromToRotation(facing, toTarget), allowed / angle);
  // Fixed as a world direction before the chest moves, so that the head can measure what is left
  // of the turn.
  const glm::vec3 aim = turn * facing;

  Node* chest = GetBone(HumanBone::Chest);
  if (chest == nullptr) chest = GetBone(HumanBone::Spine);
  const float bodyShare = overall * Weight(weights.body);
  if (chest != nullptr && bodyShare > 0.0f) {
    // The turn multiplies from the left because it is a world rotation laid over the one the chest
    // has.
    chest->SetRotation(Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, bodyShare) *
                       chest->Rotation());
  }
  const float headShare = overall * Weight(weights.head);
  if (headShare > 0.0f) {
    // The facing is read again because turning the chest may have carried the head along. For a
    // turn of 60 degrees with overall weight 1 and both shares 0.5, the chest takes 30, and a head
    // below it takes half of the remaining 30, ending at 45.
    const glm::quat rest = FromToRotation(head->Forward(), aim);
    head->SetRotation(Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), rest, headShare) * head->Rotation());
  }
}

}  // namespace qor::engine

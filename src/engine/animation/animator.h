#pragma once
// The animator component: plays the states of a controller on the node it
// sits on and the bones below it, one layer, with cross-fades. The frame loop
// evaluates it through the AnimationSystem hook (sample, the behaviours' IK
// pass, apply); Evaluate() runs the same sampling on demand, and a time step
// of 0 poses the rig without moving time on.
//
// Clip tracks find their bones by path below the animator's node (see
// AnimationClip). A humanoid animator also knows its rig's bones by role
// (HumanBone), for code that reads or sets a pose by meaning, and takes limb
// goals, bend hints, a look-at target and a body placement in the IK pass.

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/human_bone.h"
#include "engine/animation/humanoid_ik.h"
#include "engine/scene/animation_system.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace qor::engine {

// One state as the animator is playing it.
struct AnimatorStateInfo {
  bool valid = false;  // false: no such state (no controller, or no transition)
  std::string name;    // the state's name
  float normalizedTime =
      0.0f;             // played time over clip length; passes 1 each loop; 0 without a clip
  float length = 0.0f;  // seconds of the state's clip
  float speed = 1.0f;   // the state's own speed
  bool loop = false;    // whether the state's clip loops

  bool IsName(std::string_view stateName) const { return valid && name == stateName; }
};

// The cross-fade under way on the layer.
struct AnimatorTransitionInfo {
  bool valid = false;           // false: no cross-fade under way
  float duration = 0.0f;        // seconds
  float normalizedTime = 0.0f;  // 0 at the start of the fade, 1 when it completes
};

class Animator : public Component, public AnimationSystem {
 public:
  Animator() = default;
  // A copy plays the same controller from the same point; its bone bindings
  // are found afresh below its own node.
  Animator(const Animator& other);

  // --- Controller -------------------------------------------------------
  const AnimatorControllerPtr& Controller() const { return controller_; }
  // Installs a controller (an override included) and starts its first state
  // from the beginning; null leaves the animator without states.
  void SetController(AnimatorControllerPtr controller);

  // --- Playback ---------------------------------------------------------
  // Switches to a state at once, ending any cross-fade. A negative
  // normalizedTime keeps the current time when the state is already
  // playing, else starts it from the beginning. An unknown state logs a
  // warning and changes nothing.
  void Play(std::string_view state, float normalizedTime = -1.0f);

  // Fades from what is playing to `state` over `duration` seconds, the new
  // state starting from its beginning. Fading to the state that is already
  // playing (with no fade under way) or already the fade's target changes
  // nothing. Fading during another fade lets that fade's target take over at
  // once as the source. A duration of 0 or less is Play(). An unknown state
  // logs a warning and changes nothing.
  void CrossFade(std::string_view state, float duration);

  float Speed() const { return speed_; }  // playback speed; 1 default, 0 freezes
  void SetSpeed(float speed) { speed_ = speed; }

  AnimatorStateInfo CurrentStateInfo() const;
  // The fade's target while a fade is under way, else invalid.
  AnimatorStateInfo NextStateInfo() const;
  AnimatorTransitionInfo TransitionInfo() const;
  bool IsInTransition() const { return fading_; }

  // --- Parameters -------------------------------------------------------
  // Named floats the controller's states may read; unknown names read 0.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // --- Evaluation -------------------------------------------------------
  // Advances time by deltaTime seconds (times the playback speed) and writes
  // the pose into the bones. The frame loop calls it through
  // SampleAnimation; game code may call it with 0 to pose the rig now.
  void Evaluate(float deltaTime);

  // Whether clip tracks on the animator's own node move and turn that node.
  // Off (the default) keeps the node where the game puts it.
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

  // --- Rig --------------------------------------------------------------
  bool IsHuman() const { return humanoid_; }
  void SetHuman(bool humanoid) { humanoid_ = humanoid; }

  // Assigns the node that plays a humanoid role; null clears it.
  void SetHumanBone(HumanBone bone, const Node* node);
  // Assigns every role whose name (see FindHumanBone) matches a node at or
  // below the animator's node, the first match depth first; returns how many
  // roles were found. Earlier assignments of roles not found stay.
  int MapHumanBonesByName();
  // The node playing the role, or null when the animator is not humanoid, the
  // role is unassigned or its node is gone. Throws std::out_of_range for a
  // value outside HumanBone.
  Node* GetBone(HumanBone bone) const;
  // The same by the role's name ("LeftFoot", "left_foot"); null for a name
  // that is no role.
  Node* GetBone(std::string_view boneName) const;

  // A rig may arrive with its bone hierarchy collapsed, its bone nodes
  // hidden from searches. Headless the hierarchy is always whole; the flag
  // records what the rig asked for so that code restoring it behaves alike.
  bool HasOptimizedHierarchy() const { return optimizedHierarchy_; }
  void OptimizeHierarchy() { optimizedHierarchy_ = true; }
  void RestoreHierarchy() { optimizedHierarchy_ = false; }

  // --- IK pass (humanoid only) -------------------------------------------
  // Each frame, right after sampling, the animator records where the
  // animation put the limb ends and the body, and forgets the previous
  // frame's requests. Behaviours read those and ask for targets in their
  // OnIkPass; ApplyAnimation then solves, in this order:
  //   1. the body placement, when a behaviour set it;
  //   2. the limbs, left foot, right foot, left hand, right hand: each a
  //      two-bone chain (upper leg, lower leg, foot; upper arm, lower arm,
  //      hand) aimed at its goal by the position weight, its middle joint
  //      bending toward its hint by the hint weight, then the end bone
  //      turned toward the goal rotation by the rotation weight;
  //   3. the look-at, turning the chest and then the head.
  // With every weight at 0 and the body left alone no bone changes.
  //
  // Conventions for our skeletons:
  // - The body is the hips bone, its world position and rotation. Setting
  //   it places the hips, and the whole skeleton below moves with them;
  //   limb goals are then reached from there.
  // - A position weight w aims the end at the point w of the way from where
  //   the body step left it to the goal. A rotation weight w turns the end's
  //   world rotation (as the chain left it) w of the way to the goal's.
  // - A hint weight w bends toward the point w of the way from the middle
  //   joint to the hint; only the part of that direction across the limb
  //   counts. At weight 0 the limb keeps its animated bend, and a limb
  //   sampled straight bends its knee toward the body's forward and its
  //   elbow toward the body's back.
  // - The look-at measures the head's facing as its local +z. The head's
  //   turn toward the target is limited by the clamp weight; the chest
  //   (the spine when there is no chest) takes the overall times the body
  //   share of that turn, then the head the overall times the head share
  //   of what is left. There are no eye bones: the eyes weight is kept and
  //   does nothing.
  // On an animator that is not humanoid the requests are kept and ignored,
  // and the animated goals and body read as zero and identity.

  // Where the animation put a goal's end bone this frame, world.
  glm::vec3 GoalPosition(IkGoal goal) const;
  glm::quat GoalRotation(IkGoal goal) const;
  // The body as sampled this frame, or as set since.
  glm::vec3 BodyPosition() const { return bodyPosition_; }
  glm::quat BodyRotation() const { return bodyRotation_; }
  void SetBodyPosition(const glm::vec3& position);
  void SetBodyRotation(const glm::quat& rotation);

  void SetGoalPosition(IkGoal goal, const glm::vec3& position);
  void SetGoalPositionWeight(IkGoal goal, float weight);
  void SetGoalRotation(IkGoal goal, const glm::quat& rotation);
  void SetGoalRotationWeight(IkGoal goal, float weight);
  void SetHintPosition(IkHint hint, const glm::vec3& position);
  void SetHintWeight(IkHint hint, float weight);
  void SetLookAtPosition(const glm::vec3& position);
  void SetLookAtWeights(const LookAtWeights& weights);

  // What was asked for so far this frame. The IkGoal and IkHint accessors
  // throw std::out_of_range for a value outside the enumeration.
  const IkGoalRequest& GoalRequest(IkGoal goal) const;
  const IkHintRequest& HintRequest(IkHint hint) const;
  const LookAtRequest& LookAtRequested() const { return lookAt_; }

  // --- AnimationSystem --------------------------------------------------
  void SampleAnimation(float deltaTime) override;
  void ApplyAnimation() override;
  void AdvanceUnseen(float deltaTime) override;
  const Component& SystemComponent() const override { return *this; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;
  void RemapReferences(const ReferenceRemap& remap) override;
  bool AssignFrom(const Component& source) override;

 private:
  // Lets tests see which storage the bindings use.
  friend struct AnimatorStorageProbe;

  // Where one state is in its clip.
  struct Playhead {
    int state = -1;     // index into the controller's states; -1 none
    float time = 0.0f;  // seconds of clip time played, before wrapping
  };

  // A node that some clip animates, with the pose it had when first bound:
  // what a bone returns to when only one side of a fade animates it.
  struct BoundBone {
    NodeHandle node;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isRoot = false;  // the animator's own node
  };

  // A clip's tracks resolved to bones: trackBones_[first + track] is the
  // bone index of each of its `count` tracks, -1 unresolved.
  struct BoundClip {
    AnimationClipPtr clip;
    size_t first = 0;
    size_t count = 0;
  };

  // Per-bone values gathered from the two sides of a fade.
  struct PoseSlot {
    bool fromPosition = false, toPosition = false;
    bool fromRotation = false, toRotation = false;
    glm::vec3 positions[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::quat rotations[2] = {glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  };

  // On a node: AddComponent or a copy has attached it. An animator made on
  // its own has no bones to pose.
  bool Attached() const { return HandleSlot() != HandleTable::NoSlot; }
  const AnimatorState* StateAt(int index) const;
  AnimatorStateInfo InfoFor(const Playhead& playhead) const;
  int StateIndexOrWarn(std::string_view state, const char* operation) const;
  void Advance(float deltaTime);
  void WritePose();
  void WriteOnePose();
  void ReserveBindings();
  const BoundClip& Bind(const AnimationClipPtr& clip);
  int BindBone(const std::string& path);
  void Gather(const Playhead& playhead, int side);

  // The IK pass (animator_ik.cpp).
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  void BeginIkPass();
  void SolveIk();
  void SolveLimb(size_t limb);
  glm::vec3 BendFor(size_t limb, const Node& upper, const Node& middle,
                    const glm::vec3& target) const;
  void SolveLookAt();

  AnimatorControllerPtr controller_;
  Playhead current_;
  Playhead next_;
  bool fading_ = false;
  float fadeDuration_ = 0.0f;  // seconds
  float fadeElapsed_ = 0.0f;   // seconds

  float speed_ = 1.0f;
  std::map<std::string, float, std::less<>> parameters_;
  bool applyRootMotion_ = false;
  bool humanoid_ = false;
  bool optimizedHierarchy_ = false;
  std::array<NodeHandle, HumanBoneCount> humanBones_{};

  // Bindings are made on a clip's first play in each life of the animator,
  // into storage reserved for the whole controller when it is known (see
  // ReserveBindings), and cleared rather than freed by AssignFrom.
  std::vector<BoundBone> bones_;
  std::vector<BoundClip> boundClips_;
  // A bound track: its bone, and the segments its curves were last sampled
  // in, where the next frame's search starts.
  struct TrackBone {
    int bone = -1;
    size_t positionSegment = 0;
    size_t rotationSegment = 0;
  };
  std::vector<TrackBone> trackBones_;  // the bone lists of boundClips_, one after another
  std::vector<PoseSlot> pose_;   // one per bone, reused every evaluation

  std::array<Placement, IkGoalCount> animatedGoals_{};
  std::array<IkGoalRequest, IkGoalCount> goals_{};
  std::array<IkHintRequest, IkHintCount> hints_{};
  LookAtRequest lookAt_;
  glm::vec3 bodyPosition_{0.0f};
  glm::quat bodyRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool bodySet_ = false;     // a behaviour placed the body this frame
  bool registered_ = false;  // with the scene's animation systems
};

}  // namespace qor::engine

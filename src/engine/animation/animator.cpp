/*
 * Plays the states of a shared controller on a node, with one playhead for the current state and a
 * second for the state being faded in. Play, CrossFade and SetController only move playheads;
 * Evaluate then advances time and writes the pose, while AdvanceUnseen advances time alone.
 * Playheads hold state indices, so they mean something only for the controller they were set with.
 * The scene keeps a plain pointer to the animator between OnEnterScene and OnLeaveScene.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/reference_remap.h"
#include "engine/scene/scene.h"

namespace qor::engine {

// A copy continues from the same playheads, fade and parameters, but bindings, IK requests and
// scene registration are left at their defaults. A field added here belongs in AssignFrom as well.
Animator::Animator(const Animator& other)
    : Component(other),
      AnimationSystem(other),
      controller_(other.controller_),
      current_(other.current_),
      next_(other.next_),
      fading_(other.fading_),
      fadeDuration_(other.fadeDuration_),
      fadeElapsed_(other.fadeElapsed_),
      speed_(other.speed_),
      parameters_(other.parameters_),
      applyRootMotion_(other.applyRootMotion_),
      humanoid_(other.humanoid_),
      optimizedHierarchy_(other.optimizedHierarchy_),
      humanBones_(other.humanBones_) {
  ReserveBindings();
}

// --- Controller ----------------------------------------------------------------

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // Bindings were made for the old controller's clips, so they go before room is reserved for the
  // new ones.
  boundClips_.clear();
  trackBones_.clear();
  ReserveBindings();
  // The first state starts at once; without a controller or states the index is -1 and evaluation
  // does nothing. Parameters survive the change.
  current_ = Playhead{controller_ && !controller_->States().empty() ? 0 : -1, 0.0f};
  next_ = Playhead{};
  fading_ = false;
}

const AnimatorState* Animator::StateAt(int index) const {
  if (!controller_ || index < 0 || static_cast<size_t>(index) >= controller_->States().size()) {
    return nullptr;
  }
  return &controller_->States()[static_cast<size_t>(index)];
}

// Returns -1 after the warning, so callers leave playback as it was. The operation name serves
// only the log.
int Animator::StateIndexOrWarn(std::string_view state, const char* operation) const {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    const std::string owner = Attached() ? GetNode().Name() : std::string("no node");
    LogWarning(std::string("Animator on \"") + owner + "\": " + operation + " found no state \"" +
               std::string(state) + "\"");
  }
  return index;
}

// --- Playback ------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = StateIndexOrWarn(state, "Play");
  if (index < 0) return;
  fading_ = false;
  // A negative or NaN time means that no start was asked for: a state already current keeps its
  // time, and another begins at 0. Any running fade has been dropped either way.
  if (!(normalizedTime >= 0.0f)) {
    if (index != current_.state) current_ = Playhead{index, 0.0f};
    return;
  }
  const AnimatorState& target = *StateAt(index);
  const float length = target.clip ? target.clip->Length() : 0.0f;
  // On a 2-second clip, 0.5 starts at 1 second and 1.5 at 3 seconds; nothing is wrapped here. A
  // state without a clip has length 0.
  current_ = Playhead{index, normalizedTime * length};
}

void Animator::CrossFade(std::string_view state, float duration) {
  const int index = StateIndexOrWarn(state, "CrossFade");
  if (index < 0) return;
  // Zero, negative and NaN durations switch at once, which keeps fadeDuration_ above 0 whenever
  // fading_ is set.
  if (!(duration > 0.0f)) {
    Play(state);
    return;
  }
  if (fading_) {
    // A repeated request for the same target lets the running fade go on instead of restarting it.
    if (index == next_.state) return;
    // The fade's target becomes the source; the pose jumps by what was left
    // of the old fade, which at fade lengths of a few frames goes unseen.
    current_ = next_;
    fading_ = false;
  }
  // Without a fade, asking for the current state changes nothing. During a fade from 0 to 1, a
  // request for 0 has already made 1 current, so it passes and fades back.
  if (index == current_.state) return;
  next_ = Playhead{index, 0.0f};
  fading_ = true;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
}

AnimatorStateInfo Animator::InfoFor(const Playhead& playhead) const {
  const AnimatorState* state = StateAt(playhead.state);
  if (state == nullptr) return {};
  AnimatorStateInfo info;
  info.valid = true;
  info.name = state->name;
  info.speed = state->speed;
  if (state->clip) {
    info.length = state->clip->Length();
    info.loop = state->clip->Loops();
    // Playing time is not wrapped, so 5 seconds into a 2-second clip gives 2.5: two full rounds
    // and a half.
    info.normalizedTime = info.length > 0.0f ? playhead.time / info.length : 0.0f;
  }
  return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
  return InfoFor(current_);
}

AnimatorStateInfo Animator::NextStateInfo() const {
  // next_ keeps its old value after a fade ends, so fading_ decides whether it counts.
  return fading_ ? InfoFor(next_) : AnimatorStateInfo{};
}

AnimatorTransitionInfo Animator::TransitionInfo() const {
  if (!fading_) return {};
  return {true, fadeDuration_, std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f)};
}

// --- Parameters ----------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
  // The lookup takes the view directly; a string is built only when a new name is stored.
  const auto found = parameters_.find(name);
  if (found != parameters_.end()) {
    found->second = value;
  } else {
    parameters_.emplace(std::string(name), value);
  }
}

float Animator::GetFloat(std::string_view name) const {
  const auto found = parameters_.find(name);
  // An unknown name reads as 0; HasParameter tells it from a stored 0.
  return found == parameters_.end() ? 0.0f : found->second;
}

bool Animator::HasParameter(std::string_view name) const {
  return parameters_.contains(name);
}

// --- Evaluation ----------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
  // Advance dereferences the current state without a test, so both of its callers must make this
  // one first.
  if (!Attached() || StateAt(current_.state) == nullptr) return;
  Advance(deltaTime);
  WritePose();
}

void Animator::AdvanceUnseen(float deltaTime) {
  if (!Attached() || StateAt(current_.state) == nullptr) return;
  Advance(deltaTime);
}

void Animator::Advance(float deltaTime) {
  // A single NaN or infinity added to a playhead would stay in every later sum.
  if (!std::isfinite(deltaTime)) return;
  const float step = deltaTime * speed_;
  // Both speeds multiply: 0.1 seconds at animator speed 2 and state speed 0.5 move the playhead by
  // 0.1.
  current_.time += step * StateAt(current_.state)->speed;
  if (!fading_) return;
  if (const AnimatorState* target = StateAt(next_.state)) next_.time += step * target->speed;
  // The absolute value lets a fade finish during backward play. State speeds do not affect it, and
  // an animator speed of 0 halts it.
  fadeElapsed_ += std::abs(step);
  if (fadeElapsed_ >= fadeDuration_) {
    // The target keeps the time it gathered during the fade, so its motion continues without a
    // restart.
    current_ = next_;
    fading_ = false;
  }
}

// --- Rig -----------------------------------------------------------------------

void Animator::SetHumanBone(HumanBone bone, const Node* node) {
  const auto index = static_cast<size_t>(bone);
  if (index >= humanBones_.size()) {
    throw std::out_of_range("unknown human bone " + std::to_string(index));
  }
  humanBones_[index] = NodeHandle(node);
}

int Animator::MapHumanBonesByName() {
  if (!Attached()) return 0;
  std::array<bool, HumanBoneCount> found{};
  int count = 0;
  GetNode().ForEachDescendant(
      [&](Node& node) {
        const std::optional<HumanBone> bone = FindHumanBone(node.Name());
        // The first node in walk order wins for each bone. Bones that find no node keep their
        // earlier mapping.
        if (!bone || found[static_cast<size_t>(*bone)]) return;
        found[static_cast<size_t>(*bone)] = true;
        humanBones_[static_cast<size_t>(*bone)] = NodeHandle(&node);
        ++count;
      },
      true);
  return count;
}

Node* Animator::GetBone(HumanBone bone) const {
  const auto index = static_cast<size_t>(bone);
  if (index >= humanBones_.size()) {
    throw std::out_of_range("unknown human bone " + std::to_string(index));
  }
  // Bones stay stored when the rig is not humanoid, but are not given out.
  return humanoid_ ? humanBones_[index].Get() : nullptr;
}

Node* Animator::GetBone(std::string_view boneName) const {
  const std::optional<HumanBone> bone = FindHumanBone(boneName);
  return bone ? GetBone(*bone) : nullptr;
}

// --- Scene ---------------------------------------------------------------------

bool Animator::AssignFrom(const Component& source) {
  // A type built on this one has fields of its own to reset.
  if (typeid(*this) != typeid(Animator) || typeid(source) != typeid(Animator)) return false;
  // The exact type match above makes this cast valid; a false there has changed nothing.
  const auto& other = static_cast<const Animator&>(source);
  // What the copy constructor takes over...
  controller_ = other.controller_;
  current_ = other.current_;
  next_ = other.next_;
  fading_ = other.fading_;
  fadeDuration_ = other.fadeDuration_;
  fadeElapsed_ = other.fadeElapsed_;
  speed_ = other.speed_;
  parameters_ = other.parameters_;
  applyRootMotion_ = other.applyRootMotion_;
  humanoid_ = other.humanoid_;
  optimizedHierarchy_ = other.optimizedHierarchy_;
  humanBones_ = other.humanBones_;
  // ... and what a copy starts without: bindings (found afresh, into the
  // storage kept here), IK requests, a place among the animation systems.
  bones_.clear();
  boundClips_.clear();
  trackBones_.clear();
  pose_.clear();
  ReserveBindings();
  animatedGoals_ = {};
  goals_ = {};
  hints_ = {};
  lookAt_ = LookAtRequest{};
  bodyPosition_ = glm::vec3(0.0f);
  bodyRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  bodySet_ = false;
  // Nothing is removed from a scene here, so the animator must have left its scene before being
  // assigned.
  registered_ = false;
  return true;
}

void Animator::OnEnterScene() {
  // The flag keeps a repeated call from adding the animator twice.
  if (registered_) return;
  GetScene().AddAnimationSystem(this);
  registered_ = true;
}

void Animator::OnLeaveScene() {
  if (!registered_) return;
  GetScene().RemoveAnimationSystem(this);
  registered_ = false;
}

void Animator::RemapReferences(const ReferenceRemap& remap) {
  // Copied handles still name the source's bones until they are remapped.
  for (NodeHandle& bone : humanBones_)
    remap(bone);
}

}  // namespace qor::engine

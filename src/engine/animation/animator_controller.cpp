/*
 * Stores an animator's states in a vector whose indices serve as their identity, and lets an
 * override controller swap clips without touching its base. The override copies the base's states
 * once, when it is built, so states added to the base later do not appear in it. SetOverride
 * changes that copy, while the base's list stays the reference for matching names.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <stdexcept>

namespace qor::engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed) {
  // Checked before anything is stored, so a throw leaves the controller unchanged. Unique names
  // let FindState stop at its first match.
  if (FindState(name) >= 0) {
    throw std::invalid_argument("controller '" + name_ + "' already has a state '" + name + "'");
  }
  states_.push_back(AnimatorState{std::move(name), std::move(clip), speed});
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimatorState& AnimatorController::State(size_t index) const {
  if (index >= states_.size()) {
    throw std::out_of_range("controller '" + name_ + "' has " + std::to_string(states_.size()) +
                            " states, asked for state " + std::to_string(index));
  }
  return states_[index];
}

std::vector<AnimationClipPtr> AnimatorController::Clips() const {
  std::vector<AnimationClipPtr> clips;
  for (const AnimatorState& state : states_) {
    // Clips are compared by pointer, so two separate clips with the same name are both listed.
    if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
      clips.push_back(state.clip);
    }
  }
  return clips;
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const AnimatorController> base, std::string name)
    : AnimatorController(std::move(name)), base_(std::move(base)) {
  // Tests the member, because the parameter has been moved from by now.
  if (!base_) throw std::invalid_argument("an override controller needs a base controller");
  states_ = base_->States();
}

int AnimatorOverrideController::SetOverride(const std::string& originalName,
                                            AnimationClipPtr replacement) {
  int changed = 0;
  const std::vector<AnimatorState>& originals = base_->States();
  // The base's states are copied in order, so index i here is index i there;
  // states added to the override itself come after them and are left alone.
  for (size_t i = 0; i < originals.size() && i < states_.size(); ++i) {
    // Matching against the base's clip, not the one now in place, lets a second override of the
    // same name replace the first.
    const AnimationClipPtr& original = originals[i].clip;
    if (!original || original->Name() != originalName) continue;
    // Copied, not moved, since several states may share the clip and the map below still needs it.
    states_[i].clip = replacement ? replacement : original;
    ++changed;
  }
  if (replacement) {
    // Recorded even when no state matched, so OverrideFor can return a replacement for which this
    // method returned 0.
    overrides_[originalName] = std::move(replacement);
  } else {
    overrides_.erase(originalName);
  }
  return changed;
}

AnimationClipPtr AnimatorOverrideController::OverrideFor(const std::string& originalName) const {
  const auto found = overrides_.find(originalName);
  return found == overrides_.end() ? nullptr : found->second;
}

}  // namespace qor::engine

#pragma once
// An animator controller: the named states an animator can play, each a clip
// at a speed, on one layer. The first state added is the default one that a
// freshly assigned controller starts in. An override controller mirrors a
// base controller's states and swaps some of their clips, matched by name.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace qor::engine {

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // may be null: the state then poses nothing
  float speed = 1.0f;     // multiplies the animator's playback speed; negative plays backwards
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "");
  virtual ~AnimatorController() = default;

  const std::string& Name() const { return name_; }

  // Throws std::invalid_argument when a state of that name exists already.
  void AddState(std::string name, AnimationClipPtr clip, float speed = 1.0f);

  const std::vector<AnimatorState>& States() const { return states_; }
  // The state's index, or -1 when there is none of that name.
  int FindState(std::string_view name) const;
  // Throws std::out_of_range for an index past the end.
  const AnimatorState& State(size_t index) const;

  // Every distinct clip the states play, in the order of first use.
  std::vector<AnimationClipPtr> Clips() const;

 protected:
  std::vector<AnimatorState> states_;

 private:
  std::string name_;
};

class AnimatorOverrideController : public AnimatorController {
 public:
  // Throws std::invalid_argument for a null base.
  explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base,
                                      std::string name = "");

  const std::shared_ptr<const AnimatorController>& Base() const { return base_; }

  // The base's clips, which overrides are matched against.
  std::vector<AnimationClipPtr> OriginalClips() const { return base_->Clips(); }

  // Every state whose base clip is named `originalName` plays `replacement`
  // instead; a null replacement restores the base's clip. Returns how many
  // states changed hands (0 when no base clip has that name).
  int SetOverride(const std::string& originalName, AnimationClipPtr replacement);

  // The replacement for a base clip name, or null.
  AnimationClipPtr OverrideFor(const std::string& originalName) const;

 private:
  std::shared_ptr<const AnimatorController> base_;
  std::map<std::string, AnimationClipPtr> overrides_;  // by base clip name
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace qor::engine

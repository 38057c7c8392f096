// Binding clip tracks to bone nodes and writing the blended pose.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"

namespace qor::engine {
namespace {

// The node a track path names below `root`: the path walked child by child,
// or failing that the first descendant named like its last part.
Node* ResolvePath(Node& root, std::string_view path) {
  if (path.empty()) return &root;
  Node* node = &root;
  std::string_view rest = path;
  while (node != nullptr && !rest.empty()) {
    const size_t slash = rest.find('/');
    node = node->FindChild(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  if (node != nullptr) return node;
  const size_t lastSlash = path.rfind('/');
  const std::string_view last =
      lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
  return last.empty() ? nullptr : root.FindDescendant(last);
}

// A cross-fade's blend of two poses of one bone, along the shorter arc: a
// normalised straight blend, near enough to the arc for the eye.
glm::quat ShortBlend(const glm::quat& a, const glm::quat& b, float t) {
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
}

}  // namespace

int Animator::BindBone(const std::string& path) {
  Node* node = ResolvePath(GetNode(), path);
  if (node == nullptr) return -1;
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].node.Get() == node) return static_cast<int>(i);
  }
  bones_.push_back(BoundBone{NodeHandle(node), node->LocalPosition(), node->LocalRotation(),
                             node == &GetNode()});
  return static_cast<int>(bones_.size() - 1);
}

// Room for binding every clip of the controller, so that the binding on a
// clip's first play takes no memory in the middle of a run: an animator
// copied ahead of time (into a pool) gets it when it is copied, and one
// coming back from a pool already has it from its earlier lives. Distinct
// bones are at most as many as the tracks of the distinct clips.
void Animator::ReserveBindings() {
  if (!controller_) return;
  const std::vector<AnimatorState>& states = controller_->States();
  size_t clips = 0;
  size_t tracks = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimationClipPtr& clip = states[i].clip;
    if (!clip) continue;
    const auto earlier = states.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::any_of(states.begin(), earlier,
                    [&](const AnimatorState& state) { return state.clip == clip; })) {
      continue;
    }
    ++clips;
    tracks += clip->Tracks().size();
  }
  boundClips_.reserve(boundClips_.size() + clips);
  trackBones_.reserve(trackBones_.size() + tracks);
  bones_.reserve(bones_.size() + tracks);
  pose_.reserve(bones_.capacity());
}

const Animator::BoundClip& Animator::Bind(const AnimationClipPtr& clip) {
  for (const BoundClip& bound : boundClips_) {
    if (bound.clip == clip) return bound;
  }
  BoundClip bound{clip, trackBones_.size(), clip->Tracks().size()};
  for (const BoneTrack& track : clip->Tracks())
    trackBones_.push_back(TrackBone{BindBone(track.path), 0, 0});
  boundClips_.push_back(std::move(bound));
  return boundClips_.back();
}

void Animator::Gather(const Playhead& playhead, int side) {
  const AnimatorState* state = StateAt(playhead.state);
  if (state == nullptr || !state->clip) return;
  const BoundClip& bound = Bind(state->clip);
  const AnimationClip& clip = *state->clip;
  // Every track plays at the same point of the clip.
  const float local = clip.LocalTime(playhead.time);
  const std::vector<BoneTrack>& tracks = clip.Tracks();
  for (size_t track = 0; track < bound.count; ++track) {
    TrackBone& binding = trackBones_[bound.first + track];
    if (binding.bone < 0) continue;
    const BoneTrack& curves = tracks.at(track);
    PoseSlot& slot = pose_[static_cast<size_t>(binding.bone)];
    if (!curves.position.Empty()) {
      (side == 0 ? slot.fromPosition : slot.toPosition) = true;
      slot.positions[side] = curves.position.Sample(local, binding.positionSegment);
    }
    if (!curves.rotation.Empty()) {
      (side == 0 ? slot.fromRotation : slot.toRotation) = true;
      slot.rotations[side] = curves.rotation.Sample(local, binding.rotationSegment);
    }
  }
}

// Without a cross-fade each track's sample is the bone's value: written
// straight to the node, in one pass over the tracks (of two tracks that name
// one bone, the later wins, as it does in a blend's slots).
void Animator::WriteOnePose() {
  const AnimatorState* state = StateAt(current_.state);
  if (state == nullptr || !state->clip) return;
  const BoundClip& bound = Bind(state->clip);
  const AnimationClip& clip = *state->clip;
  const float local = clip.LocalTime(current_.time);
  const std::vector<BoneTrack>& tracks = clip.Tracks();
  for (size_t track = 0; track < bound.count; ++track) {
    TrackBone& binding = trackBones_[bound.first + track];
    if (binding.bone < 0) continue;
    const BoundBone& bone = bones_[static_cast<size_t>(binding.bone)];
    if (bone.isRoot && !applyRootMotion_) continue;
    Node* node = bone.node.Get();
    if (node == nullptr) continue;
    const BoneTrack& curves = tracks.at(track);
    if (!curves.position.Empty()) {
      node->SetLocalPosition(curves.position.Sample(local, binding.positionSegment));
    }
    if (!curves.rotation.Empty()) {
      node->SetLocalRotation(curves.rotation.Sample(local, binding.rotationSegment));
    }
  }
}

void Animator::WritePose() {
  // Bind both sides first: binding may add bones, and the slots must cover them.
  for (const Playhead* playhead : {&current_, &next_}) {
    if (playhead == &next_ && !fading_) break;
    const AnimatorState* state = StateAt(playhead->state);
    if (state != nullptr && state->clip) Bind(state->clip);
  }
  if (!fading_) {
    WriteOnePose();
    return;
  }
  // Bones bound beyond the reserve (a clip swapped into the controller
  // since) take the slots' room in one step.
  if (pose_.capacity() < bones_.size()) pose_.reserve(bones_.capacity());
  pose_.assign(bones_.size(), PoseSlot{});
  Gather(current_, 0);
  if (fading_) Gather(next_, 1);

  const float weight = fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoundBone& bone = bones_[i];
    const PoseSlot& slot = pose_[i];
    Node* node = bone.node.Get();
    if (node == nullptr || (bone.isRoot && !applyRootMotion_)) continue;
    // A bone that only one side animates blends against its rest pose.
    if (slot.fromPosition || slot.toPosition) {
      const glm::vec3 from = slot.fromPosition ? slot.positions[0] : bone.restPosition;
      const glm::vec3 to = slot.toPosition ? slot.positions[1] : bone.restPosition;
      node->SetLocalPosition(fading_ ? from + (to - from) * weight : from);
    }
    if (slot.fromRotation || slot.toRotation) {
      const glm::quat from = slot.fromRotation ? slot.rotations[0] : bone.restRotation;
      const glm::quat to = slot.toRotation ? slot.rotations[1] : bone.restRotation;
      node->SetLocalRotation(fading_ ? ShortBlend(from, to, weight) : from);
    }
  }
}

}  // namespace qor::engine

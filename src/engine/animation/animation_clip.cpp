/*
 * Stores keyed bone motion and answers where one bone is at a play time. The setters find or add a
 * track by path and replace one of its curves. Sample turns play time into clip time through
 * LocalTime, which depends on Length, then reads both curves of the track.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qor::engine {

AnimationClip::AnimationClip(std::string name, bool loop, float length)
    : name_(std::move(name)), loop_(loop), length_(length) {}

float AnimationClip::Length() const {
  // Length 0 counts as set; a negative one is worked out from the keys anew at each call, so later
  // keys can extend the clip.
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const BoneTrack& track : tracks_) {
    end = std::max({end, track.position.EndTime(), track.rotation.EndTime()});
  }
  return end;
}

void AnimationClip::SetPositionCurve(const std::string& path, std::vector<PositionKey> keys) {
  TrackFor(path).position = PositionCurve(std::move(keys));
}

void AnimationClip::SetRotationCurve(const std::string& path, std::vector<RotationKey> keys) {
  TrackFor(path).rotation = RotationCurve(std::move(keys));
}

const BoneTrack* AnimationClip::FindTrack(const std::string& path) const {
  const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                  [&](const BoneTrack& track) { return track.path == path; });
  return found == tracks_.end() ? nullptr : &*found;
}

BoneTrack& AnimationClip::TrackFor(const std::string& path) {
  for (BoneTrack& track : tracks_) {
    if (track.path == path) return track;
  }
  // Growing the vector can move the tracks, so a pointer from FindTrack may not outlive the adding
  // of a new path.
  tracks_.push_back(BoneTrack{path, {}, {}});
  return tracks_.back();
}

float AnimationClip::LocalTime(float time) const {
  const float length = Length();
  if (!(length > 0.0f) || !std::isfinite(time)) return 0.0f;
  if (!loop_) return std::clamp(time, 0.0f, length);
  // With length 2, time 5 gives 1, while -0.5 stays -0.5 here and becomes 1.5 below.
  float wrapped = std::fmod(time, length);
  if (wrapped < 0.0f) wrapped += length;
  // fmod of a value just below a multiple can round up to the length itself.
  return wrapped >= length ? 0.0f : wrapped;
}

BoneSample AnimationClip::Sample(size_t track, float time) const {
  if (track >= tracks_.size()) {
    throw std::out_of_range("clip '" + name_ + "' has " + std::to_string(tracks_.size()) +
                            " tracks, asked for track " + std::to_string(track));
  }
  const BoneTrack& bone = tracks_[track];
  const float local = LocalTime(time);
  BoneSample sample;
  // An empty curve leaves its optional unset, so a default value cannot pass for a pose.
  if (!bone.position.Empty()) sample.position = bone.position.Sample(local);
  if (!bone.rotation.Empty()) sample.rotation = bone.rotation.Sample(local);
  return sample;
}

}  // namespace qor::engine

#pragma once
// An animation clip: named bone tracks that give local positions and
// rotations over time. A track names its bone by a path of node names below
// the animated node ("Hips/Spine/Chest") or by a bare name, which matches the
// first descendant of that name. A looping clip repeats every Length()
// seconds; one that does not loop holds its last pose.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"

namespace qor::engine {

struct BoneTrack {
  std::string path;        // node names from the animated node down, '/' between them
  PositionCurve position;  // local position; empty: the clip leaves it alone
  RotationCurve rotation;  // local rotation; empty: the clip leaves it alone
};

// What a clip says about one bone at one instant.
struct BoneSample {
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
};

class AnimationClip {
 public:
  // A length below 0 (the default) means "up to the last key of any track".
  explicit AnimationClip(std::string name, bool loop = true, float length = -1.0f);

  const std::string& Name() const { return name_; }
  bool Loops() const { return loop_; }
  void SetLoops(bool loop) { loop_ = loop; }

  // Seconds; 0 for a clip without keys.
  float Length() const;
  void SetLength(float length) { length_ = length; }

  // Adds the curves of one bone, merging with a track of the same path.
  void SetPositionCurve(const std::string& path, std::vector<PositionKey> keys);
  void SetRotationCurve(const std::string& path, std::vector<RotationKey> keys);

  const std::vector<BoneTrack>& Tracks() const { return tracks_; }
  const BoneTrack* FindTrack(const std::string& path) const;

  // The time within the clip that `time` seconds of playing reaches: wrapped
  // into [0, Length()) when looping (negative times wrap too), clamped to
  // [0, Length()] otherwise.
  float LocalTime(float time) const;

  // One track at `time` seconds of playing (wrapped or clamped as above).
  // Throws std::out_of_range for a track index past the end.
  BoneSample Sample(size_t track, float time) const;

 private:
  BoneTrack& TrackFor(const std::string& path);

  std::string name_;
  bool loop_;
  float length_;
  std::vector<BoneTrack> tracks_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace qor::engine

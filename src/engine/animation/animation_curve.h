#pragma once
// Keyframed curves for bone motion: positions interpolate linearly and
// rotations spherically between keys; before the first key a curve holds
// the first value, after the last the last value.

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace qor::engine {

template <class T>
struct Keyframe {
  float time = 0.0f;  // seconds from the start of the clip
  T value{};
};

using PositionKey = Keyframe<glm::vec3>;
using RotationKey = Keyframe<glm::quat>;

// Keys are kept sorted by time; keys with equal times keep their given order,
// which lets a curve jump (the later key wins after that instant).
template <class T>
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe<T>> keys);

  bool Empty() const { return keys_.empty(); }
  const std::vector<Keyframe<T>>& Keys() const { return keys_; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // The value at `time` seconds; an empty curve gives T{} (the caller skips it).
  T Sample(float time) const;
  // The same, starting the search for the segment at `segment` (the index
  // of the key that ends it) and leaving there the one found: a playhead
  // that moves on a little each frame finds its segment in a step or two.
  T Sample(float time, size_t& segment) const;

 private:
  std::vector<Keyframe<T>> keys_;
};

using PositionCurve = AnimationCurve<glm::vec3>;
using RotationCurve = AnimationCurve<glm::quat>;

extern template class AnimationCurve<glm::vec3>;
extern template class AnimationCurve<glm::quat>;

}  // namespace qor::engine

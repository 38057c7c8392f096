/*
 * Sorts the keys once at construction, so that Sample can find the pair around a time by binary
 * search and blend it with the Interpolate overload for the value type.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}

glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
  // Along the shorter arc: q and -q are the same rotation.
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(glm::slerp(a, target, t));
}

}  // namespace

template <class T>
AnimationCurve<T>::AnimationCurve(std::vector<Keyframe<T>> keys) : keys_(std::move(keys)) {
  for (size_t i = 0; i < keys_.size(); ++i) {
    // NaN compares false with every time, which would break the order that the sort and the search
    // need.
    if (!std::isfinite(keys_[i].time)) {
      throw std::invalid_argument("animation key " + std::to_string(i) + " has a non-finite time");
    }
  }
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

template <class T>
T AnimationCurve<T>::Sample(float time) const {
  if (keys_.empty()) return T{};
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the one before it starts the segment.
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe<T>& key) { return t < key.time; });
  // The returns above keep `after` off both ends, so `after - 1` exists. With keys at 0, 1, 1 and
  // 2, time 1 finds the key at 2 and starts from the later key at 1.
  const Keyframe<T>& b = *after;
  const Keyframe<T>& a = *(after - 1);
  const float span = b.time - a.time;
  const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  return Interpolate(a.value, b.value, t);
}

// Another value type needs its own line here and an Interpolate overload.
template class AnimationCurve<glm::vec3>;
template class AnimationCurve<glm::quat>;

}  // namespace qor::engine

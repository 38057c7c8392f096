#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace qor::engine {
namespace {

glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}

glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
  // Along the shorter arc: q and -q are the same rotation. Neighbouring keys
  // lie close together, where a normalised straight blend follows the arc
  // closely enough for the eye and costs no inverse cosine; no game rule
  // reads a pose.
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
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
  size_t segment = 0;
  return Sample(time, segment);
}

template <class T>
T AnimationCurve<T>::Sample(float time, size_t& segment) const {
  if (keys_.empty()) return T{};
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the one before it starts the segment. The
  // first key is at or before `time` and the last after it, so the answer
  // lies in 1..size-1.
  size_t after = std::clamp<size_t>(segment, 1, keys_.size() - 1);
  if (keys_[after].time <= time) {
    ++after;
    if (keys_[after].time <= time) {
      after = static_cast<size_t>(
          std::upper_bound(keys_.begin() + static_cast<std::ptrdiff_t>(after), keys_.end(), time,
                           [](float t, const Keyframe<T>& key) { return t < key.time; }) -
          keys_.begin());
    }
  } else if (keys_[after - 1].time > time) {
    after = static_cast<size_t>(
        std::upper_bound(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(after), time,
                         [](float t, const Keyframe<T>& key) { return t < key.time; }) -
        keys_.begin());
  }
  segment = after;
  const Keyframe<T>& b = keys_[after];
  const Keyframe<T>& a = keys_[after - 1];
  const float span = b.time - a.time;
  const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  return Interpolate(a.value, b.value, t);
}

// Another value type needs its own line here and an Interpolate overload.
template class AnimationCurve<glm::vec3>;
template class AnimationCurve<glm::quat>;

}  // namespace qor::engine

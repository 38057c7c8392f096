/*
 * Keeps keys sorted from construction on, which the binary search in Evaluate relies on. The
 * factories only choose keys and tangents, so each shape goes through the same Hermite evaluation.
 */
#include "engine/math/curve.h"

#include <algorithm>

namespace qor::engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stability keeps keys of equal time in the order given, which makes a jump: the curve nears the
  // first one's value and leaves from the last one's.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
  const float span = time1 - time0;
  const float slope = span != 0.0f ? (value1 - value0) / span : 0.0f;
  return Curve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

Curve Curve::EaseInOut(float time0, float value0, float time1, float value1) {
  return Curve({{time0, value0, 0.0f, 0.0f}, {time1, value1, 0.0f, 0.0f}});
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // A NaN time returns here. Past both guards, the search result has a key before it and is never
  // end().
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& key) { return t < key.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (!(span > 0.0f)) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Cubic Hermite basis; tangents are per unit time, so they scale by span.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // EaseInOut(0, 0, 1, 10) at 0.25 has h01 = 0.15625 and zero tangents, giving 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace qor::engine

#pragma once
// A curve of one float over time made of keys with tangents, evaluated as a
// cubic Hermite spline between neighbouring keys. Particle sizes over a
// lifetime and similar shapes use it. Outside the first and last key the
// curve holds the end values.

#include <vector>

namespace qor::engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per unit time
  float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  // Keys in any order; they are sorted by time.
  explicit Curve(std::vector<CurveKey> keys);

  static Curve Constant(float value);
  static Curve Linear(float time0, float value0, float time1, float value1);
  // Flat tangents at both ends: slow, then fast, then slow again.
  static Curve EaseInOut(float time0, float value0, float time1, float value1);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace qor::engine

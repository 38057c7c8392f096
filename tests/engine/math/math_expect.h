/*
 * Both helpers return a gtest assertion result instead of a bool, so a failed EXPECT_TRUE prints
 * the actual values.
 */
#pragma once
// Near-equality checks for vectors and rotations.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace qor::engine {

inline ::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected,
                                          float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated <= so that a NaN component fails; a plain > would let it pass.
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
             << expected.x << ", " << expected.y << ", " << expected.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The same rotation (q and -q are the same turn).
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-4f) {
  const float dot = std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected)));
  // The dot product is the cosine of half the angle between the rotations, so the default 1e-4
  // accepts a difference of about 1.6 degrees.
  if (dot >= 1.0f - tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ (|dot| = " << dot << ")";
}

}  // namespace qor::engine

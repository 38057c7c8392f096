/*
 * Checks angles in degrees and the vector helpers for projection, normalising and stepping,
 * including zero-length input.
 */
#include "engine/math/angles.h"

#include <gtest/gtest.h>

#include "math_expect.h"

namespace qor::engine {
namespace {

TEST(Angle, UnsignedBetweenDirections) {
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
  // Near zero the cosine hardly changes with the angle, so rounding weighs more and the tolerance
  // is wider.
  EXPECT_NEAR(Angle({1, 1, 0}, {3, 3, 0}), 0.0f, 1e-2f);
  EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(SignedAngle, SignFollowsTheAxis) {
  // About up, forward to right is positive (the left-handed turn).
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, -1, 0}), -90.0f, 1e-4f);
}

TEST(VectorSteps, ProjectNormaliseLerpMove) {
  // The normal has length 2, so its length must be divided out: 4 / 4 * (0, 2, 0) is removed.
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
  EXPECT_TRUE(VecNear(ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
  // Too short to have a usable direction: the result is zero, not (0, 0, 1).
  EXPECT_TRUE(VecNear(NormalizedOrZero({0, 0, 0.000001f}), {0, 0, 0}));
  EXPECT_TRUE(VecNear(NormalizedOrZero({0, 3, 4}), {0, 0.6f, 0.8f}));
  EXPECT_TRUE(VecNear(Lerp(glm::vec3(0), glm::vec3(10), 1.5f), glm::vec3(10)));
  EXPECT_TRUE(VecNear(MoveTowards(glm::vec3(0), {10, 0, 0}, 3), {3, 0, 0}));
  EXPECT_TRUE(VecNear(MoveTowards(glm::vec3(0), {1, 0, 0}, 3), {1, 0, 0}));
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
}

}  // namespace
}  // namespace qor::engine

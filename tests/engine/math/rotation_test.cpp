#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include "engine/math/axes.h"
#include "math_expect.h"

namespace qor::engine {
namespace {

TEST(Euler, SingleAxisTurnsFollowTheLeftHandedConventions) {
  // A positive turn about up takes forward toward right; about right takes
  // up toward forward; about forward takes right toward up.
  EXPECT_TRUE(VecNear(Euler(0, 90, 0) * AxisForward, AxisRight));
  EXPECT_TRUE(VecNear(Euler(90, 0, 0) * AxisUp, AxisForward));
  EXPECT_TRUE(VecNear(Euler(0, 0, 90) * AxisRight, AxisUp));
}

TEST(Euler, AppliesZThenXThenY) {
  const glm::vec3 angles(30, 50, 70);
  const glm::quat expected =
      AngleAxis(50, AxisUp) * AngleAxis(30, AxisRight) * AngleAxis(70, AxisForward);
  EXPECT_TRUE(SameRotation(Euler(angles), expected));
  // The order matters: z first then x differs from x first then z.
  const glm::vec3 right = Euler(90, 0, 90) * AxisRight;
  EXPECT_TRUE(VecNear(right, glm::vec3(0, 0, 1)));  // z takes x to y, then x takes y to z
}

TEST(Euler, AnglesRoundTrip) {
  const glm::vec3 cases[] = {{10, 20, 30}, {0, 0, 0}, {80, 170, 350}, {300, 45, 120}, {0, 270, 0}};
  for (const glm::vec3& angles : cases) {
    const glm::quat rotation = Euler(angles);
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(rotation)), rotation))
        << angles.x << " " << angles.y;
  }
  EXPECT_TRUE(VecNear(EulerAngles(Euler(10, 20, 30)), glm::vec3(10, 20, 30), 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(-10, 0, 0)), glm::vec3(350, 0, 0), 1e-3f));
}

TEST(Euler, GimbalLockStillRoundTrips) {
  const glm::quat rotation = Euler(90, 40, 25);
  EXPECT_TRUE(SameRotation(Euler(EulerAngles(rotation)), rotation, 1e-3f));
}

TEST(AngleAxis, ZeroAxisGivesIdentity) {
  EXPECT_TRUE(SameRotation(AngleAxis(45, glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(VecNear(AngleAxis(90, glm::vec3(0, 5, 0)) * AxisForward, AxisRight));
}

TEST(LookRotation, ForwardBecomesLocalZ) {
  struct Case {
    glm::vec3 forward;
    glm::vec3 up;
  };
  const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 1, 0}},
                        {{0.3f, -0.4f, 2}, {0, 1, 0}},
                        {{-1, 0, -1}, {0, 1, 0}},
                        {{0, 0, 1}, {1, 0, 0}}};
  for (const Case& c : cases) {
    const glm::quat look = LookRotation(c.forward, c.up);
    EXPECT_TRUE(VecNear(look * AxisForward, glm::normalize(c.forward)));
    // Local up stays in the plane of forward and up, on up's side.
    EXPECT_GT(glm::dot(look * AxisUp, c.up), 0.0f);
    EXPECT_NEAR(glm::dot(look * AxisRight, c.up), 0.0f, 1e-4f);
  }
  // Looking right with up as up is a quarter turn about y.
  EXPECT_TRUE(SameRotation(LookRotation({1, 0, 0}), Euler(0, 90, 0)));
}

TEST(LookRotation, DegenerateInputsStayDefined) {
  EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  const glm::quat straightUp = LookRotation({0, 1, 0}, {0, 1, 0});
  EXPECT_TRUE(VecNear(straightUp * AxisForward, AxisUp));
}

TEST(FromToRotation, TurnsTheFirstDirectionOntoTheSecond) {
  const glm::vec3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                                {{0, 0, 2}, {0, 0, 5}},
                                {{1, 2, 3}, {-3, 0.5f, 1}},
                                {{1, 0, 0}, {-1, 0, 0}},
                                {{0, 1, 0}, {0, -1, 0}}};
  for (const auto& pair : pairs) {
    const glm::quat turn = FromToRotation(pair[0], pair[1]);
    EXPECT_TRUE(VecNear(turn * glm::normalize(pair[0]), glm::normalize(pair[1])));
  }
  EXPECT_TRUE(SameRotation(FromToRotation(glm::vec3(0), {1, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(Slerp, InterpolatesAlongTheShorterArcAndClamps) {
  const glm::quat a = Euler(0, 0, 0);
  const glm::quat b = Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)));
  // -b is the same turn as b: the path must not go the long way round.
  EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 45, 0)));
}

TEST(RotateTowards, StopsAtTheTarget) {
  const glm::quat a = Euler(0, 0, 0);
  const glm::quat b = Euler(0, 90, 0);
  EXPECT_NEAR(AngleBetween(RotateTowards(a, b, 30), a), 30.0f, 1e-2f);
  EXPECT_TRUE(SameRotation(RotateTowards(a, b, 200), b));
}

}  // namespace
}  // namespace qor::engine

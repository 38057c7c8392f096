#include "engine/animation/two_bone_chain.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../math/math_expect.h"
#include "engine/math/angles.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// A chain hanging straight down from (0, 2, 0): upper and lower bones of
// the given lengths, the end bone at the bottom.
struct Chain {
  Chain(float upperLength, float lowerLength)
      : a(scene.CreateNode("a")), b(scene.CreateNode("b", &a)), c(scene.CreateNode("c", &b)) {
    a.SetPosition({0, 2, 0});
    b.SetLocalPosition({0, -upperLength, 0});
    c.SetLocalPosition({0, -lowerLength, 0});
  }
  void Aim(const glm::vec3& target, const glm::vec3& bend) {
    AimTwoBoneChain(&a, &b, &c, target, bend);
  }

  Scene scene;
  Node& a;
  Node& b;
  Node& c;
};

TEST(TwoBoneChain, ReachableTargetIsReachedWithTheKneeTowardTheBend) {
  Chain chain(0.4f, 0.4f);
  const glm::vec3 target(0, 2 - 0.6f, 0.2f);
  chain.Aim(target, {0, 0, 1});
  EXPECT_TRUE(VecNear(chain.c.Position(), target));
  // Bones keep their lengths: only rotations change.
  EXPECT_NEAR(glm::distance(chain.a.Position(), chain.b.Position()), 0.4f, 1e-5f);
  EXPECT_NEAR(glm::distance(chain.b.Position(), chain.c.Position()), 0.4f, 1e-5f);
  // The knee lies forward of the line from the hip to the target.
  const glm::vec3 line = glm::normalize(target - chain.a.Position());
  const glm::vec3 knee = chain.b.Position() - chain.a.Position();
  const glm::vec3 across = knee - line * glm::dot(knee, line);
  EXPECT_GT(across.z, 0.05f);
  EXPECT_NEAR(across.x, 0, 1e-5f);
}

TEST(TwoBoneChain, UnreachableTargetStretchesTheChainAndPointsAtIt) {
  Chain chain(0.4f, 0.4f);
  const glm::vec3 target = chain.a.Position() + glm::vec3(0.6f, 0, 0.8f);  // 1.0 away
  chain.Aim(target, {0, 1, 0});
  const glm::vec3 toEnd = chain.c.Position() - chain.a.Position();
  // Reach is clamped to upper + lower - 0.001; the end, aimed past it at the
  // real target, lands between that and full length.
  EXPECT_GT(glm::length(toEnd), 0.8f - 0.001f - 1e-5f);
  EXPECT_LT(glm::length(toEnd), 0.8f);
  EXPECT_LT(Angle(chain.c.Position() - chain.b.Position(), target - chain.b.Position()), 0.05f);
  EXPECT_LT(Angle(toEnd, target - chain.a.Position()), 1.0f);  // nearly straight toward it
}

TEST(TwoBoneChain, BendAlongTheTargetLineKeepsTheMiddleJointOnIt) {
  Chain chain(0.4f, 0.3f);
  const glm::vec3 target = chain.a.Position() + glm::vec3(0, 0, 0.5f);
  chain.Aim(target, {0, 0, 2});  // parallel to the direction to the target
  EXPECT_TRUE(VecNear(chain.b.Position(), chain.a.Position() + glm::vec3(0, 0, 0.4f)));
}

TEST(TwoBoneChain, TooCloseFoldsToTheShortestSpan) {
  Chain chain(0.4f, 0.3f);
  const glm::vec3 target = chain.a.Position() + glm::vec3(0, -0.01f, 0);
  chain.Aim(target, {0, 0, 1});
  // Folded to the span |upper - lower|, the end aimed at the target below.
  EXPECT_NEAR(glm::distance(chain.c.Position(), chain.a.Position()), 0.1f, 0.005f);
  EXPECT_LT(chain.c.Position().y, chain.a.Position().y - 0.09f);
}

TEST(TwoBoneChain, MissingOrTinyBonesLeaveTheChainAlone) {
  Chain chain(0.4f, 0.0005f);
  const glm::quat before = chain.a.Rotation();
  chain.Aim({1, 1, 1}, {0, 0, 1});
  EXPECT_TRUE(SameRotation(chain.a.Rotation(), before));
  AimTwoBoneChain(&chain.a, nullptr, &chain.c, {1, 1, 1}, {0, 0, 1});
  AimTwoBoneChain(nullptr, nullptr, nullptr, {1, 1, 1}, {0, 0, 1});
  EXPECT_TRUE(SameRotation(chain.a.Rotation(), before));
}

}  // namespace
}  // namespace qor::engine

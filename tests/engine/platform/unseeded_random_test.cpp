/*
 * Checks the bounds and coverage of the random source with fixed seeds, then that two sources made
 * without a seed differ.
 */
#include "engine/platform/unseeded_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <glm/geometric.hpp>
#include <set>

namespace qor::engine {
namespace {

TEST(UnseededRandom, RangesStayInsideTheirBounds) {
  UnseededRandom random(12345);
  bool sawNegative = false;
  for (int i = 0; i < 2000; ++i) {
    const float a = random.Range(-3.0f, 3.0f);
    ASSERT_GE(a, -3.0f);
    ASSERT_LE(a, 3.0f);
    // Guards against a range that stays in bounds but never goes below zero.
    sawNegative = sawNegative || a < 0;
    const int32_t k = random.Range(2, 5);
    // The integer upper bound is exclusive, the float one inclusive.
    ASSERT_GE(k, 2);
    ASSERT_LT(k, 5);
    ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f);
    ASSERT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(sawNegative);
}

TEST(UnseededRandom, IntegerRangeCoversEveryValueAndTheFullWidth) {
  UnseededRandom random(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i)
    seen.insert(random.Range(0, 4));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(random.Range(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(random.Range(5, -2), 5);
  // This width exceeds int32_t, so computing it there would overflow.
  const int32_t wide = random.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(UnseededRandom, TwoUnseededSourcesDiffer) {
  UnseededRandom a;
  UnseededRandom b;
  bool differ = false;
  // Up to four pairs are compared, as one equal pair could be chance.
  for (int i = 0; i < 4 && !differ; ++i)
    differ = a.Value() != b.Value();
  EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace qor::engine

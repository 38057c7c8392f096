/*
 * Checks the seeded generator for repeatability, a pinned sequence, range, rough evenness and
 * refusal of empty ranges. Sequence comparisons go through one helper that starts a new generator
 * on each call, so results depend on its arguments alone.
 */
#include "engine/core/subtractive_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qor::engine {
namespace {

std::vector<int32_t> Draws(int32_t seed, int32_t k, int count) {
  SubtractiveRandom random(seed);
  std::vector<int32_t> draws;
  for (int i = 0; i < count; ++i)
    draws.push_back(random.Next(k));
  return draws;
}

TEST(SubtractiveRandom, SameSeedGivesSameSequence) {
  EXPECT_EQ(Draws(42, 1000, 200), Draws(42, 1000, 200));
  EXPECT_NE(Draws(42, 1000, 50), Draws(43, 1000, 50));
}

// Pins the sequence: every course a seed plans depends on it.
TEST(SubtractiveRandom, SequenceIsPinned) {
  EXPECT_EQ(Draws(0, 100, 8), (std::vector<int32_t>{72, 81, 76, 55, 20, 55, 90, 44}));
  EXPECT_EQ(Draws(12345, 4, 8), (std::vector<int32_t>{0, 0, 3, 2, 3, 3, 0, 2}));
}

TEST(SubtractiveRandom, DrawsStayInRange) {
  // The minimum seed matters because its magnitude does not fit in int32_t.
  for (const int32_t seed :
       {0, 1, -1, 97, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    SubtractiveRandom random(seed);
    for (int i = 0; i < 2000; ++i) {
      const int32_t draw = random.Next(4);
      ASSERT_GE(draw, 0);
      ASSERT_LT(draw, 4);
      const double real = random.NextDouble();
      ASSERT_GE(real, 0.0);
      ASSERT_LT(real, 1.0);
    }
  }
}

TEST(SubtractiveRandom, EveryValueOfASmallRangeOccurs) {
  SubtractiveRandom random(7);
  std::vector<int> counts(4);
  for (int i = 0; i < 4000; ++i)
    ++counts[static_cast<size_t>(random.Next(4))];
  // 4000 draws over four values average 1000 each, so 850 allows a shortfall of 15 %. The fixed
  // seed keeps the counts the same between runs.
  for (const int count : counts)
    EXPECT_GT(count, 850);
}

TEST(SubtractiveRandom, SeedsAtTheLimitsAreDistinct) {
  // Taking the magnitude of the minimum and clamping it to the maximum would make these two
  // sequences equal.
  EXPECT_NE(Draws(std::numeric_limits<int32_t>::min(), 1000, 20),
            Draws(std::numeric_limits<int32_t>::max(), 1000, 20));
}

TEST(SubtractiveRandom, RefusesAnEmptyRange) {
  SubtractiveRandom random(1);
  EXPECT_THROW(random.Next(0), std::out_of_range);
  EXPECT_THROW(random.Next(-3), std::out_of_range);
}

}  // namespace
}  // namespace qor::engine

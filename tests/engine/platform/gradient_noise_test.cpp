#include "engine/platform/gradient_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor::engine {
namespace {

TEST(GradientNoise, StaysWithinZeroToOneAndVaries) {
  float low = 1.0f;
  float high = 0.0f;
  for (int i = -300; i <= 300; ++i) {
    for (int j = -40; j <= 40; ++j) {
      const float value = GradientNoise(i * 0.173f, j * 0.291f);
      ASSERT_GE(value, 0.0f);
      ASSERT_LE(value, 1.0f);
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  // Not a constant: the field spans a good part of its range.
  EXPECT_LT(low, 0.3f);
  EXPECT_GT(high, 0.7f);
}

TEST(GradientNoise, DependsOnlyOnItsInputs) {
  const float first = GradientNoise(3.37f, -1.25f);
  for (int i = 0; i < 50; ++i)
    (void)GradientNoise(i * 1.7f, i * 0.3f);
  EXPECT_EQ(GradientNoise(3.37f, -1.25f), first);
  EXPECT_NE(GradientNoise(3.37f, -1.25f), GradientNoise(-1.25f, 3.37f));
}

TEST(GradientNoise, IsSmooth) {
  // A small step in the input makes a small step in the value.
  for (int i = 0; i < 200; ++i) {
    const float x = i * 0.137f;
    EXPECT_LT(std::abs(GradientNoise(x, 2.5f) - GradientNoise(x + 0.001f, 2.5f)), 0.01f);
  }
}

TEST(GradientNoise, ExtremeInputsAreDefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(GradientNoise(nan, 1.0f), 0.5f);
  EXPECT_EQ(GradientNoise(1.0f, -inf), 0.5f);
  for (const float big : {3.0e9f, -3.0e9f, 1.0e38f, 1234567.5f}) {
    const float value = GradientNoise(big, big * 0.5f);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
  }
  // Far-away inputs keep repeating the same field.
  EXPECT_FLOAT_EQ(GradientNoise(256.0f * 1000 + 0.25f, 0.7f), GradientNoise(0.25f, 0.7f));
}

}  // namespace
}  // namespace qor::engine

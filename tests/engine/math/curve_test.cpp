#include "engine/math/curve.h"

#include <gtest/gtest.h>

namespace qor::engine {
namespace {

TEST(Curve, EaseInOutIsFlatAtTheEndsAndHoldsOutside) {
  const Curve curve = Curve::EaseInOut(0, 1, 1, 0.15f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 0.15f);
  EXPECT_FLOAT_EQ(curve.Evaluate(-3), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(7), 0.15f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.575f, 1e-5f);  // smoothstep is symmetric
  // Slow near the ends: the first tenth moves much less than a tenth of the way.
  EXPECT_GT(curve.Evaluate(0.1f), 1.0f - 0.1f * 0.85f);
}

TEST(Curve, LinearConstantAndEmpty) {
  EXPECT_FLOAT_EQ(Curve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(Curve::Constant(3).Evaluate(100), 3.0f);
  EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0.0f);
  // Keys given out of order are sorted.
  const Curve unordered({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(unordered.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(unordered.Evaluate(1), 10.0f);
}

}  // namespace
}  // namespace qor::engine

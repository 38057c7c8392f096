/*
 * Checks that colour and alpha are evaluated from separate key lists, each with its own times, and
 * that an empty gradient is opaque white.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

namespace qor::engine {
namespace {

TEST(Gradient, ColourAndAlphaKeysInterpolateSeparately) {
  // The burst fade: white throughout, alpha 0 -> 1 by 8 %, back to 0 at the end.
  const Gradient fade({{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{0, 0}, {1, 0.08f}, {0, 1}});
  EXPECT_FLOAT_EQ(fade.Evaluate(0).a, 0.0f);
  EXPECT_NEAR(fade.Evaluate(0.04f).a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(fade.Evaluate(0.08f).a, 1.0f);
  // 0.54 lies midway between the alpha keys at 0.08 and 1.
  EXPECT_NEAR(fade.Evaluate(0.54f).a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(fade.Evaluate(1).a, 0.0f);
  EXPECT_FLOAT_EQ(fade.Evaluate(0.5f).g, 1.0f);

  // Without alpha keys the result is fully opaque.
  const Gradient ramp({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {});
  const Color mid = ramp.Evaluate(0.25f);
  EXPECT_FLOAT_EQ(mid.r, 0.75f);
  EXPECT_FLOAT_EQ(mid.b, 0.25f);
  EXPECT_FLOAT_EQ(mid.a, 1.0f);
  EXPECT_EQ(Gradient().Evaluate(0.3f), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace qor::engine

/*
 * Checks that a FrameClock adds up scaled and unscaled time separately and counts each Advance as
 * a frame, even one whose delta is refused.
 */
#include "engine/time/frame_clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace qor::engine {
namespace {

TEST(FrameClock, ScaledAndUnscaledTimeAndTheFrameCounter) {
  FrameClock clock;
  clock.Advance(0.25f);
  EXPECT_EQ(clock.FrameCount(), 0);
  clock.SetTimeScale(2.0f);
  clock.Advance(0.25f);
  EXPECT_EQ(clock.FrameCount(), 1);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
  // The first quarter second ran at scale 1 and the second at 2: 0.25 + 0.5 = 0.75.
  EXPECT_DOUBLE_EQ(clock.Time(), 0.75);
  EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.5);
}

TEST(FrameClock, BadDeltasAndScalesCountAsZero) {
  FrameClock clock;
  clock.Advance(-1.0f);
  clock.Advance(std::numeric_limits<float>::quiet_NaN());
  clock.Advance(std::numeric_limits<float>::infinity());
  EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.0);
  // The first Advance is frame 0, so three give 2.
  EXPECT_EQ(clock.FrameCount(), 2);
  clock.SetTimeScale(-3.0f);
  EXPECT_EQ(clock.TimeScale(), 0.0f);
}

}  // namespace
}  // namespace qor::engine

/*
 * Checks the arithmetic behind fair wave spacing: the time needed to change lanes plus a margin,
 * the row of blocked lanes around one open lane, and the out_of_range refusals of both.
 */
#include "course/fair_wave.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace qor {
namespace {

TEST(FairWave, MinimumGapSecondsIsTravelTimePlusMargin) {
  // The same lane means no travel, so only the margin remains; three lanes take 3 * 2.15 / 8.2,
  // about 0.787, in either direction.
  EXPECT_EQ(FairWave::MinimumGapSeconds(2, 2, 2.15f, 8.2f, 0.65f), 0.65f);
  EXPECT_EQ(FairWave::MinimumGapSeconds(0, 3, 2.15f, 8.2f, 0), 3 * 2.15f / 8.2f);
  EXPECT_EQ(FairWave::MinimumGapSeconds(3, 0, 2.15f, 8.2f, 0), 3 * 2.15f / 8.2f);
}

TEST(FairWave, MinimumGapSecondsRefusesImpossibleArguments) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(FairWave::MinimumGapSeconds(0, 1, 0, 8.2f, 0.1f), std::out_of_range);
  EXPECT_THROW(FairWave::MinimumGapSeconds(0, 1, 2.15f, 0, 0.1f), std::out_of_range);
  EXPECT_THROW(FairWave::MinimumGapSeconds(0, 1, 2.15f, 8.2f, -0.01f), std::out_of_range);
  EXPECT_THROW(FairWave::MinimumGapSeconds(0, 1, nan, 8.2f, 0.1f), std::out_of_range);
  EXPECT_NO_THROW(FairWave::MinimumGapSeconds(0, 1, 2.15f, 8.2f, 0));
}

TEST(FairWave, LaneDistanceOfExtremeLanesDoesNotOverflow) {
  // These lanes are 4294967295 apart, which a 32-bit subtraction would wrap to -1.
  const int32_t low = std::numeric_limits<int32_t>::min();
  const int32_t high = std::numeric_limits<int32_t>::max();
  EXPECT_GT(FairWave::MinimumGapSeconds(low, high, 1, 1, 0), 4e9f);
}

TEST(FairWave, BlockedLanesBlocksAllButTheSafeLane) {
  EXPECT_EQ(FairWave::BlockedLanes(4, 1), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(FairWave::BlockedLanes(2, 0), (std::vector<bool>{false, true}));
}

TEST(FairWave, BlockedLanesRefusesImpossibleRows) {
  // A row of one lane is refused, and in a row of four the safe lane must be 0 to 3.
  EXPECT_THROW(FairWave::BlockedLanes(1, 0), std::out_of_range);
  EXPECT_THROW(FairWave::BlockedLanes(4, 4), std::out_of_range);
  EXPECT_THROW(FairWave::BlockedLanes(4, -1), std::out_of_range);
}

}  // namespace
}  // namespace qor

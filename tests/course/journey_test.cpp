/*
 * Checks that PlanJourney strings the wave layouts of ten stages into one course, each built from
 * its own derived seed and placed where the previous stage ended, and that the seed settles the
 * whole result.
 */
#include "course/journey.h"

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

TEST(Journey, StageSeedsWrapAtThirtyTwoBits) {
  // Each stage adds 97 to the seed: 1000 + 3 * 97 = 1291. From the largest value the first unit
  // added already wraps to the smallest, which leaves 96 more.
  EXPECT_EQ(StageWaveSeed(1000, 3), 1291);
  EXPECT_EQ(StageWaveSeed(std::numeric_limits<int32_t>::max(), 1),
            std::numeric_limits<int32_t>::min() + 96);
  EXPECT_EQ(StageWaveSeed(std::numeric_limits<int32_t>::min(), -1),
            std::numeric_limits<int32_t>::max() - 96);
}

TEST(Journey, StagesFollowEachOtherAndEndEighteenAfterTheirLastWave) {
  const Journey journey = PlanJourney(4242);
  // The sum of the stages' wave counts, from 13 in stage 1 to 32 in stage 10.
  EXPECT_EQ(journey.layouts.size(), 205u);
  float stageStart = 0;
  size_t index = 0;
  for (int32_t stage = 1; stage <= 10; ++stage) {
    const StagePlan plan = StagePlan::For(stage);
    const std::vector<WaveLayout> own = WaveLayout::Create(plan, StageWaveSeed(4242, stage));
    for (const WaveLayout& wave : own) {
      const WaveLayout& placed = journey.layouts[index++];
      // Create leaves the stage at 0 and counts distances from the stage's own start, so the
      // journey has to fill in both.
      EXPECT_EQ(placed.stage, stage);
      EXPECT_EQ(placed.distance, stageStart + wave.distance);
      EXPECT_EQ(placed.safe, wave.safe);
      EXPECT_EQ(placed.pit, wave.pit);
    }
    const float end = journey.stageEnds[static_cast<size_t>(stage - 1)];
    EXPECT_EQ(end, journey.layouts[index - 1].distance + 18);
    stageStart = end;
  }
}

TEST(Journey, SameSeedGivesSameJourney) {
  const Journey first = PlanJourney(-77);
  const Journey second = PlanJourney(-77);
  EXPECT_EQ(first.layouts, second.layouts);
  EXPECT_EQ(first.stageEnds, second.stageEnds);
  EXPECT_NE(PlanJourney(-76).layouts, first.layouts);
}

TEST(Journey, JourneyOfASeedIsPinned) {
  const Journey journey = PlanJourney(1);
  EXPECT_EQ(journey.stageEnds,
            (std::array<float, 10>{318, 690, 1134, 1644, 2280, 3144, 4164, 5880, 8466, 11820}));
}

}  // namespace
}  // namespace qor

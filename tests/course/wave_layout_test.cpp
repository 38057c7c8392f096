/*
 * Checks the layouts that WaveLayout::Create builds for single stages from a plan and a seed. A
 * few results are pinned exactly, while the parameterised test walks several seeds of each stage
 * and holds every wave against the one before it. That walk carries the previous safe lane and
 * distance along, because the fairness rules concern neighbouring waves. Distances count from the
 * start of the stage.
 */
#include "course/wave_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "course/fair_wave.h"

namespace qor {
namespace {

std::vector<int32_t> GardenIndices(const std::vector<WaveLayout>& waves) {
  std::vector<int32_t> indices;
  for (size_t i = 0; i < waves.size(); ++i) {
    if (waves[i].garden) indices.push_back(static_cast<int32_t>(i));
  }
  return indices;
}

TEST(WaveLayout, SeedLaneIsBesideThePit) {
  EXPECT_EQ(WaveLayout::SeedLane(0), 1);
  EXPECT_EQ(WaveLayout::SeedLane(1), 2);
  EXPECT_EQ(WaveLayout::SeedLane(2), 3);
  // Pit 3 is in the last lane, so its seed lane is on the other side.
  EXPECT_EQ(WaveLayout::SeedLane(3), 2);
}

TEST(WaveLayout, GardenWavesAreSpreadEvenly) {
  // The indices fit k * waves / (gardens + 1), rounded down: with 13 waves and 2 gardens, 13 / 3
  // gives 4 and 26 / 3 gives 8.
  EXPECT_EQ(GardenIndices(WaveLayout::Create(StagePlan::For(1), 5)), (std::vector<int32_t>{4, 8}));
  EXPECT_EQ(GardenIndices(WaveLayout::Create(StagePlan::For(10), 5)),
            (std::vector<int32_t>{1, 3, 5, 7, 9, 11, 13, 15, 16, 18, 20, 22, 24, 26, 28, 30}));
}

TEST(WaveLayout, SameSeedGivesSameLayoutAndSeedsDiffer) {
  const StagePlan plan = StagePlan::For(4);
  EXPECT_EQ(WaveLayout::Create(plan, 1234), WaveLayout::Create(plan, 1234));
  EXPECT_NE(WaveLayout::Create(plan, 1234), WaveLayout::Create(plan, 1235));
}

// Pins one stage's layout: every ordinary course is built from such layouts.
TEST(WaveLayout, LayoutOfASeedIsPinned) {
  const std::vector<WaveLayout> waves = WaveLayout::Create(StagePlan::For(1), 97);
  std::vector<int32_t> safes;
  std::vector<float> distances;
  for (const WaveLayout& wave : waves) {
    safes.push_back(wave.safe);
    distances.push_back(wave.distance);
  }
  EXPECT_EQ(safes, (std::vector<int32_t>{1, 2, 3, 1, 0, 1, 0, 3, 0, 1, 2, 3, 0}));
  // Most gaps are the minimum of 18. They are 24 where the safe lane moves three lanes, as from 0
  // to 3, and 30 ahead of the garden waves 4 and 8.
  EXPECT_EQ(distances,
            (std::vector<float>{48, 66, 84, 102, 132, 150, 168, 192, 222, 240, 258, 276, 300}));
  EXPECT_EQ(waves[4].pit, 1);
  EXPECT_EQ(waves[8].pit, 3);
}

// The fairness rules, over many seeds of every stage.
class WaveLayoutFairness : public ::testing::TestWithParam<int32_t> {};

TEST_P(WaveLayoutFairness, EveryWaveCanBePassed) {
  const StagePlan plan = StagePlan::For(GetParam());
  for (int32_t seed : {0, 1, 2, 97, -5, 65535, std::numeric_limits<int32_t>::max(),
                       std::numeric_limits<int32_t>::min()}) {
    const std::vector<WaveLayout> waves = WaveLayout::Create(plan, seed);
    ASSERT_EQ(static_cast<int32_t>(waves.size()), plan.waves);
    // The first wave is measured as if a wave with safe lane 2 stood at distance 30, so it comes
    // at 48 or later and its safe lane is not 2.
    int32_t previousSafe = 2;
    float previousDistance = 30;
    for (const WaveLayout& wave : waves) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", wave at " << wave.distance);
      EXPECT_EQ(wave.stage, 0);
      EXPECT_NE(wave.safe, previousSafe);
      EXPECT_EQ(std::fmod(wave.distance - 30, 6.0f), 0.0f);
      const float gap = wave.distance - previousDistance;
      EXPECT_GE(gap, plan.Gap(previousSafe, wave.safe));
      if (wave.garden) {
        EXPECT_GE(wave.pit, 0);
        EXPECT_LE(wave.pit, 3);
        // Before stage 8 the pit and the safe lane are an odd number of lanes apart and so cannot
        // coincide; from stage 8 on they are the same lane.
        EXPECT_EQ(std::abs(wave.pit - wave.safe) % 2, plan.number >= 8 ? 0 : 1);
        const float seedSeconds = FairWave::MinimumGapSeconds(
            previousSafe, WaveLayout::SeedLane(wave.pit), 2.15f, 8.2f, plan.reaction);
        // A garden wave must leave time to reach the seed lane and then the 1.55 seconds between
        // seed and wave. One lane away in stage 1 this is 10.5 * (0.262 + 0.65 + 1.55 + 0.28),
        // about 28.8, so the next grid step gives 30.
        EXPECT_GE(gap, plan.speed * (seedSeconds + 1.55f + 0.28f));
      } else {
        EXPECT_EQ(wave.pit, -1);
      }
      if (plan.number >= 8) {
        EXPECT_EQ(wave.mandatory, wave.garden);
        if (wave.garden) {
          EXPECT_EQ(wave.safe, wave.pit);
        }
      } else {
        EXPECT_FALSE(wave.mandatory);
        EXPECT_NE(wave.pit, wave.safe);
      }
      previousSafe = wave.safe;
      previousDistance = wave.distance;
    }
    EXPECT_GE(waves.front().distance, 48.0f);
  }
}

// Range leaves out its end, so this runs stages 1 to 10.
INSTANTIATE_TEST_SUITE_P(AllStages, WaveLayoutFairness, ::testing::Range(1, 11));

}  // namespace
}  // namespace qor

/*
 * Pins the names, speeds, wave counts and reaction times of the ten stages, the clamping of stage
 * numbers, and the distance Gap asks for between two waves, given the safe lane of each.
 */
#include "course/stage_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace qor {
namespace {

struct StageRow {
  int32_t stage;
  const char* name;
  float speed;
  int32_t waves;
  float reaction;
};

constexpr std::array<StageRow, 10> StageTable = {{
    {1, "Green Avenue", 10.5f, 13, 0.65f},
    {2, "Garden Quarter", 12, 14, 0.65f},
    {3, "Blossom Meadow", 14, 15, 0.65f},
    {4, "Riverbank", 16, 16, 0.48f},
    {5, "Sunset Beach", 19, 17, 0.48f},
    {6, "Alpine Pass", 25, 20, 0.38f},
    {7, "Emerald Park", 32, 23, 0.32f},
    {8, "Coastal Rush", 40, 26, 0.25f},
    {9, "Wild Crossing", 48, 29, 0.25f},
    {10, "Emerald Summit", 56, 32, 0.25f},
}};

TEST(StagePlan, MatchesTheStageTable) {
  for (const StageRow& row : StageTable) {
    const StagePlan plan = StagePlan::For(row.stage);
    EXPECT_EQ(plan.number, row.stage);
    EXPECT_EQ(plan.lanes, 4);
    EXPECT_EQ(plan.name, row.name);
    EXPECT_EQ(plan.speed, row.speed) << row.stage;
    EXPECT_EQ(plan.waves, row.waves) << row.stage;
    EXPECT_EQ(plan.reaction, row.reaction) << row.stage;
    EXPECT_EQ(plan.duration, 0);
  }
}

TEST(StagePlan, ClampsTheStageNumber) {
  EXPECT_EQ(StagePlan::For(0), StagePlan::For(1));
  // Taking 1 from this value to index a table would overflow, so the clamp has to come first.
  EXPECT_EQ(StagePlan::For(std::numeric_limits<int32_t>::min()), StagePlan::For(1));
  EXPECT_EQ(StagePlan::For(11), StagePlan::For(10));
  EXPECT_EQ(StagePlan::For(99), StagePlan::For(10));
  EXPECT_EQ(StagePlan::For(99).waves, 32);
}

// Gap for consecutive safe lanes 1, 2 and 3 lanes apart, by stage.
TEST(StagePlan, GapMatchesTheSpacingTable) {
  // The row is the lanes apart less one and the column the stage less one: three lanes apart in
  // stage 10 is expected[2][9], or 78. The entries are multiples of 6, which matches the grid that
  // the wave layouts keep to.
  constexpr int32_t expected[3][10] = {
      {18, 18, 18, 18, 24, 30, 30, 36, 42, 48},
      {18, 18, 24, 24, 30, 36, 42, 48, 54, 66},
      {24, 24, 30, 30, 30, 42, 48, 60, 66, 78},
  };
  for (int32_t apart = 1; apart <= 3; ++apart) {
    for (int32_t stage = 1; stage <= 10; ++stage) {
      const StagePlan plan = StagePlan::For(stage);
      EXPECT_EQ(plan.Gap(0, apart), static_cast<float>(expected[apart - 1][stage - 1]))
          << "stage " << stage << ", " << apart << " lanes apart";
      // Only the number of lanes between the two counts, not the direction of the move.
      EXPECT_EQ(plan.Gap(apart, 0), plan.Gap(0, apart));
    }
  }
}

TEST(StagePlan, GapIsNeverBelowEighteen) {
  for (int32_t stage = 1; stage <= 10; ++stage) {
    // With the same lane twice there is no sideways travel to allow for, the case likeliest to
    // fall below the floor; in stage 1 it lands exactly on 18.
    EXPECT_GE(StagePlan::For(stage).Gap(2, 2), 18.0f);
  }
  EXPECT_EQ(StagePlan::For(1).Gap(2, 2), 18.0f);
}

}  // namespace
}  // namespace qor

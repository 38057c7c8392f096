/*
 * Pins the look of the ten stages, from biome and sun angle to colours, and the refusal of stage
 * numbers outside 1 to 10.
 */
#include "course/stage_environment.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

using engine::Color;

TEST(StageEnvironment, BiomesAndSunAnglesFollowTheStages) {
  constexpr Biome biomes[10] = {Biome::City,  Biome::Park,     Biome::Meadow, Biome::River,
                                Biome::Beach, Biome::Mountain, Biome::Park,   Biome::Beach,
                                Biome::River, Biome::Mountain};
  // A biome that returns in stages 8 to 10 has its sun 5 lower than before: beach 22 to 17, river
  // 48 to 43, mountain 35 to 30. The park of stage 7 keeps the 48 of stage 2.
  constexpr float angles[10] = {48, 48, 65, 48, 22, 35, 48, 17, 43, 30};
  for (int32_t stage = 1; stage <= 10; ++stage) {
    const StageEnvironment environment = StageEnvironment::For(stage);
    EXPECT_EQ(environment.kind, biomes[stage - 1]) << stage;
    EXPECT_EQ(environment.sunAngle, angles[stage - 1]) << stage;
  }
}

TEST(StageEnvironment, ColoursOfABiome) {
  const StageEnvironment beach = StageEnvironment::For(5);
  EXPECT_EQ(beach.ground, (Color{0.85f, 0.68f, 0.40f, 1}));
  EXPECT_EQ(beach.road, (Color{0.76f, 0.61f, 0.39f, 1}));
  EXPECT_EQ(beach.skyTop, (Color{0.12f, 0.57f, 0.85f, 1}));
  EXPECT_EQ(beach.skyBottom, (Color{1, 0.71f, 0.44f, 1}));
  EXPECT_EQ(beach.sun, (Color{1, 0.78f, 0.53f, 1}));

  const StageEnvironment city = StageEnvironment::For(1);
  EXPECT_EQ(city.sun, (Color{1, 1, 1, 1}));
  EXPECT_EQ(city.skyBottom, (Color{0.66f, 0.86f, 0.98f, 1}));
}

TEST(StageEnvironment, SameBiomeLooksTheSameEarlyAndDiffersOnlyInTheLateSun) {
  EXPECT_EQ(StageEnvironment::For(2), StageEnvironment::For(7));
  StageEnvironment early = StageEnvironment::For(5);
  const StageEnvironment late = StageEnvironment::For(8);
  EXPECT_EQ(early.sunAngle, 22);
  EXPECT_EQ(late.sunAngle, 17);
  // With the angles made equal, the comparison below covers the remaining fields, so a colour that
  // differed between the two stages would fail it.
  early.sunAngle = late.sunAngle;
  EXPECT_EQ(early, late);
}

TEST(StageEnvironment, RefusesStagesOutsideTheRun) {
  // StagePlan::For clamps such numbers to the nearest stage, but this lookup throws, so a caller
  // must bring the stage into range first.
  for (const int32_t stage : {0, -1, 11, 1000}) {
    EXPECT_THROW(StageEnvironment::For(stage), std::out_of_range) << stage;
  }
}

}  // namespace
}  // namespace qor

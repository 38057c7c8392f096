#include "course/stage_table.h"

#include <gtest/gtest.h>

#include <array>

#include "course/journey.h"
#include "course/stage_environment.h"
#include "course/stage_plan.h"
#include "rules/run_session.h"
#include "verified/verified_run.h"

namespace qor {
namespace {

// A row that holds together, to be broken one field at a time below.
constexpr StageRow Sound = {.name = "Test Lane",
                            .speed = 19.0f,
                            .speedMilli = 19000,
                            .litterValue = 1.5f,
                            .litterHalves = 3,
                            .waves = 17,
                            .gardens = 5,
                            .litter = 25,
                            .reaction = 0.48f,
                            .gapMargin = 0.30f,
                            .mandatoryPits = false,
                            .biome = Biome::Beach,
                            .lateSun = false,
                            .obstacles = {.count = 3,
                                          .forbidden = 35,
                                          .jitter = 3.4f,
                                          .lastEvery = 4,
                                          .pairEvery = 0,
                                          .lastAnimal = 0,
                                          .otherAnimal = 0,
                                          .guardedGardens = true,
                                          .gardenAnimal = 5}};

constexpr StageRow With(StageRow row, void (*change)(StageRow&)) {
  change(row);
  return row;
}

// The same checks that guard the game's table at build time, run on rows
// that are out of step the way an edited table would be.
constexpr std::array<StageRow, 1> One(StageRow row) {
  return {row};
}
static_assert(StageRowsAgree(One(Sound)));
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.speedMilli = 19500; }))),
              "a speed changed in world units only");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.speed = 20.0f; }))),
              "a speed changed in thousandths only");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.litterValue = 2.0f; }))),
              "a litter value changed in points only");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.litterHalves = 2; }))),
              "a litter value changed in half points only");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.waves = MaxWaves + 1; }))),
              "more waves than the planner lays out");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.gardens = 18; }))),
              "more garden waves than waves");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.name = ""; }))),
              "a stage without a name");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.obstacles.count = 4; }))),
              "an obstacle in the free lane");
static_assert(!StageRowsAgree(One(With(Sound,
                                       [](StageRow& r) {
                                         r.obstacles.count = 2;
                                         r.obstacles.pairEvery = 3;
                                       }))),
              "a pair of animals in a wave with two obstacles");
static_assert(!StageRowsAgree(One(With(Sound,
                                       [](StageRow& r) { r.obstacles.guardedGardens = false; }))),
              "guard animals in a stage whose garden waves have no guards");
static_assert(!StageRowsAgree(One(With(Sound, [](StageRow& r) { r.obstacles.lastAnimal = 101; }))),
              "a chance above certainty");
// StageCount raised without a row written for the new stage: the missing
// row is all zeros, and the checks refuse it.
static_assert(!StageRowsAgree(std::array<StageRow, 2>{{Sound}}), "a stage without a row");

// Every layer that keeps a per-stage value reads the same row: the plan, the
// look, the run's points and the simulation, for every stage.
TEST(StageTable, EveryLayerReadsTheSameRow) {
  for (int32_t stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE(stage);
    const StageRow& row = StageRowOf(stage);
    const auto index = static_cast<size_t>(stage - 1);
    const StagePlan plan = StagePlan::For(stage);
    EXPECT_EQ(plan.name, row.name);
    EXPECT_EQ(plan.speed, row.speed);
    EXPECT_EQ(plan.waves, row.waves);
    EXPECT_EQ(plan.reaction, row.reaction);
    EXPECT_EQ(StageEnvironment::For(stage).kind, row.biome);
    EXPECT_EQ(RunSession::LitterValues[index], row.litterValue);
    EXPECT_EQ(VerifiedRun::Speeds[index], row.speedMilli);
    EXPECT_EQ(VerifiedRun::Values[index], row.litterHalves);
    EXPECT_EQ(WaveLayout::GardenCounts[index], row.gardens);
    EXPECT_EQ(WaveLayout::LitterCounts[index], row.litter);
  }
}

// The stage table's count is the run's: the journey ends every stage, and the
// run is won on completing the last one, not before.
TEST(StageTable, TheRunIsWonAtTheLastStage) {
  const Journey journey = PlanJourney(7);
  ASSERT_EQ(journey.stageEnds.size(), static_cast<size_t>(StageCount));
  for (size_t s = 1; s < journey.stageEnds.size(); ++s) {
    EXPECT_GT(journey.stageEnds[s], journey.stageEnds[s - 1]) << s;
  }

  RunSession session;
  for (int32_t stage = 1; stage < StageCount; ++stage) {
    session.CompleteStage();
    ASSERT_FALSE(session.Ended()) << stage;
  }
  EXPECT_EQ(session.Stage(), StageCount);
  session.CompleteStage();
  EXPECT_TRUE(session.Ended());
  EXPECT_TRUE(session.Won());
}

}  // namespace
}  // namespace qor

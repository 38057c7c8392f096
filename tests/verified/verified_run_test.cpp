#include "verified/verified_run.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "course/item_kind.h"

namespace qor {
namespace {

constexpr int32_t Litter = 0, Forbidden = 1, Rock = 2, Sapling = 3, Pit = 4, Animal = 5;

// A course under construction: every stage's end far away unless set, and items
// added in rising z with their ids.
struct CourseBuilder {
  VerifiedCourse course;

  CourseBuilder() {
    course.version = 1;
    for (int32_t stage = 1; stage <= StageCount; ++stage)
      course.ends.push_back(stage * 10'000'000);
  }
  CourseBuilder& Ends(std::vector<int32_t> ends) {
    course.ends = std::move(ends);
    return *this;
  }
  CourseBuilder& Item(int32_t kind, int32_t lane, int32_t z, int32_t radius = 500,
                      int32_t height = 1000, int32_t stage = 1, int32_t direction = 0) {
    course.items.push_back(VerifiedItem{static_cast<int32_t>(course.items.size()), kind, lane, z,
                                        stage, radius, height, direction});
    return *this;
  }
  std::shared_ptr<const VerifiedCourse> Build() const {
    return std::make_shared<VerifiedCourse>(course);
  }
};

// Steps the run in `lane` until `travel` has passed `z` by more than the
// contact window, collecting every hit.
std::vector<int32_t> RunPast(VerifiedRun& run, int32_t lane, int32_t z) {
  std::vector<int32_t> hits;
  while (!run.State().ended && run.State().travel <= z + 450) {
    for (const int32_t id : run.Step(lane, false))
      hits.push_back(id);
  }
  return hits;
}

TEST(VerifiedRun, StartsInLaneTwoAndRunsAtTheStageSpeed) {
  VerifiedRun run(CourseBuilder().Build(), 0, 0);
  EXPECT_EQ(run.State(), VerifiedState{});
  EXPECT_TRUE(run.Step(2, false).empty());
  EXPECT_EQ(run.State().x, 1075);
  EXPECT_EQ(run.State().travel, 350);
  EXPECT_EQ(run.State().distanceRemainder, 0);
  EXPECT_EQ(run.State().tick, 1);
}

TEST(VerifiedRun, CarriesTheTravelRemainder) {
  // Four stages end at once, one per step, to reach stage 5 (19000 per second).
  VerifiedRun run(CourseBuilder()
                      .Ends({1, 2, 3, 4, 1'000'000'000, 1'000'000'001, 1'000'000'002, 1'000'000'003,
                             1'000'000'004, 1'000'000'005})
                      .Build(),
                  0, 0);
  for (int i = 0; i < 4; ++i)
    run.Step(2, false);
  ASSERT_EQ(run.State().stage, 5);
  ASSERT_EQ(run.State().distanceRemainder, 0);  // the carries of stages 3 and 4 cancel out
  std::vector<int32_t> advances;
  for (int i = 0; i < 6; ++i) {
    const int32_t before = run.State().travel;
    run.Step(2, false);
    advances.push_back(run.State().travel - before);
  }
  EXPECT_EQ(advances, (std::vector<int32_t>{633, 633, 634, 633, 633, 634}));
}

TEST(VerifiedRun, MovesAThirdOfTheWayAtMost273PerStep) {
  VerifiedRun run(CourseBuilder().Build(), 0, 0);
  std::vector<int32_t> moves;
  while (run.State().x != 3225) {
    const int32_t before = run.State().x;
    run.Step(3, false);
    moves.push_back(run.State().x - before);
    ASSERT_LE(run.State().x, 3225);
  }
  EXPECT_EQ(moves.size(), 21u);
  EXPECT_EQ(std::vector<int32_t>(moves.begin(), moves.begin() + 6),
            (std::vector<int32_t>{273, 273, 273, 273, 273, 262}));
  EXPECT_EQ(moves.back(), 1);
  run.Step(0, false);
  EXPECT_EQ(run.State().x, 3225 - 273);
}

TEST(VerifiedRun, LitterCreditsHalfPointsWithTheRemainder) {
  // Stage 5 is worth 3 half points an item.
  CourseBuilder builder;
  builder.Ends({1, 2, 3, 4, 1'000'000'000, 1'000'000'001, 1'000'000'002, 1'000'000'003,
                1'000'000'004, 1'000'000'005});
  builder.Item(Litter, 2, 5000).Item(Litter, 2, 10000).Item(Litter, 2, 15000);
  VerifiedRun run(builder.Build(), 0, 0);
  std::vector<int32_t> scores;
  std::vector<int32_t> remainders;
  while (run.State().travel < 16000) {
    if (!run.Step(2, false).empty()) {
      scores.push_back(run.State().score);
      remainders.push_back(run.State().remainder);
    }
  }
  EXPECT_EQ(scores, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(remainders, (std::vector<int32_t>{1, 0, 1}));
}

TEST(VerifiedRun, ShieldsAbsorbHazardsUntilTheyRunOut) {
  CourseBuilder builder;
  builder.Item(Litter, 2, 3000).Item(Forbidden, 2, 6000).Item(Rock, 2, 9000).Item(Litter, 2, 12000);
  VerifiedRun run(builder.Build(), 1, 0);
  const std::vector<int32_t> hits = RunPast(run, 2, 12000);
  EXPECT_EQ(hits, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(run.State().ended);
  EXPECT_EQ(run.State().shield, 0);
  EXPECT_EQ(run.State().score, 0);  // the unbanked point is lost
  EXPECT_EQ(run.State().completed, 0);
}

TEST(VerifiedRun, PitPlantsACarriedSaplingAndSwallowsARunnerWithout) {
  CourseBuilder planted;
  planted.Item(Sapling, 2, 3000).Item(Pit, 2, 6000);
  VerifiedRun run(planted.Build(), 0, 0);
  RunPast(run, 2, 6000);
  EXPECT_FALSE(run.State().ended);
  EXPECT_EQ(run.State().score, 5);  // 5 x 2 half points at stage 1
  EXPECT_FALSE(run.State().hasSapling);

  CourseBuilder bare;
  bare.Item(Pit, 2, 6000);
  VerifiedRun fallen(bare.Build(), 3, 0);
  RunPast(fallen, 2, 6000);
  EXPECT_TRUE(fallen.State().ended);
  EXPECT_EQ(fallen.State().shield, 3);  // shields do not help in a pit
}

TEST(VerifiedRun, PitPassedUnplantedDropsTheSapling) {
  CourseBuilder builder;
  builder.Item(Sapling, 2, 3000).Item(Pit, 0, 6000);
  VerifiedRun run(builder.Build(), 0, 0);
  RunPast(run, 2, 4000);
  EXPECT_TRUE(run.State().hasSapling);
  RunPast(run, 2, 6000);
  EXPECT_FALSE(run.State().hasSapling);
  EXPECT_FALSE(run.State().ended);
}

TEST(VerifiedRun, JumpFollowsTheHeightTableAndIgnoresRequestsInFlight) {
  VerifiedRun run(CourseBuilder().Build(), 0, 1);
  run.Step(2, true);
  EXPECT_EQ(run.State().jumps, 0);
  EXPECT_EQ(run.State().jumpIndex, 1);
  for (int step = 2; step <= 26; ++step) {
    run.Step(2, true);  // asking again in flight changes nothing
    EXPECT_EQ(run.State().jumpIndex, step == 26 ? -1 : step);
  }
  run.Step(2, true);  // no jumps left
  EXPECT_EQ(run.State().jumpIndex, -1);
  EXPECT_EQ(run.State().jumps, 0);
}

TEST(VerifiedRun, JumpPassesOverHazardsButNotOverCollectibles) {
  // The rock is within the window in steps 4 to 6, when the jump started in
  // step 1 is 1487, 1818 and 2122 high: above its clearance of 1000.
  CourseBuilder builder;
  builder.Item(Litter, 2, 1750, 500, 0).Item(Rock, 2, 1760, 500, 1000);
  VerifiedRun run(builder.Build(), 0, 1);
  std::vector<int32_t> hits;
  for (int step = 0; step < 12; ++step) {
    for (const int32_t id : run.Step(2, step == 0))
      hits.push_back(id);
  }
  EXPECT_EQ(hits, (std::vector<int32_t>{0}));
  EXPECT_FALSE(run.State().ended);
  EXPECT_EQ(run.State().score, 1);
}

// The simulation treats each kind as the item kind table says the ordinary
// frame and the planners do: its contact decides the points, the sapling, the
// shield and the end (as the world's test of the same name), and a jump passes
// over exactly the kinds marked as jumped over (the timing of the test above).
TEST(VerifiedRun, EveryKindMeetsTheRunnerAsItsContactSays) {
  for (const KindTraits& traits : Kinds) {
    SCOPED_TRACE(traits.name);
    const auto kind = static_cast<int32_t>(traits.kind);

    CourseBuilder walked;
    walked.Item(kind, 2, 3000);
    VerifiedRun run(walked.Build(), 1, 0);
    EXPECT_EQ(RunPast(run, 2, 3000), (std::vector<int32_t>{0}));
    EXPECT_EQ(run.State().score, traits.contact == Contact::Collect ? 1 : 0);
    EXPECT_EQ(run.State().hasSapling, traits.contact == Contact::PickUp);
    EXPECT_EQ(run.State().ended, traits.contact == Contact::Plant);
    EXPECT_EQ(run.State().shield, traits.Harms() ? 0 : 1);

    CourseBuilder jumped;
    jumped.Item(kind, 2, 1760, 500, 1000);
    VerifiedRun jumper(jumped.Build(), 1, 1);
    std::vector<int32_t> hits;
    for (int step = 0; step < 12; ++step) {
      for (const int32_t id : jumper.Step(2, step == 0))
        hits.push_back(id);
    }
    EXPECT_EQ(hits.empty(), traits.jumpedOver);
  }
}

TEST(VerifiedRun, ItemsMissedSidewaysStayEligibleWhileInTheWindow) {
  // Wide litter in lane 3, out of reach from lane 2; the runner turns
  // towards it once it is level and reaches it while it lies 350 behind.
  CourseBuilder builder;
  builder.Item(Litter, 3, 3500, 1400, 0);
  VerifiedRun run(builder.Build(), 0, 0);
  std::vector<int32_t> hits;
  while (run.State().travel < 3000)
    run.Step(2, false);
  for (int i = 0; i < 12 && run.State().travel <= 3950; ++i) {
    for (const int32_t id : run.Step(3, false))
      hits.push_back(id);
  }
  EXPECT_EQ(hits, (std::vector<int32_t>{0}));
}

TEST(VerifiedRun, FastStagesStepOverNarrowItemsUntested) {
  // From stage 7 on a step is longer than the window; find a z that falls
  // between two steps' windows and put a rock there.
  std::vector<int32_t> ends = {
      1, 2, 3, 4, 5, 6, 1'000'000'000, 1'000'000'001, 1'000'000'002, 1'000'000'003};
  VerifiedCourse empty;
  empty.version = 1;
  empty.ends = ends;
  VerifiedRun probe(std::make_shared<VerifiedCourse>(empty), 0, 0);
  for (int i = 0; i < 10; ++i)
    probe.Step(2, false);
  ASSERT_EQ(probe.State().stage, 7);
  const int32_t before = probe.State().travel;
  probe.Step(2, false);
  const int32_t after = probe.State().travel;
  ASSERT_GT(after - before, 901);
  const int32_t z = before + 451;
  ASSERT_LT(z - after, -450);

  CourseBuilder builder;
  builder.Ends(ends).Item(Rock, 2, z, 500, 1000, 7);
  VerifiedRun run(builder.Build(), 0, 0);
  std::vector<int32_t> hits;
  for (int i = 0; i < 14; ++i) {
    for (const int32_t id : run.Step(2, false))
      hits.push_back(id);
  }
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(run.State().ended);
}

TEST(VerifiedRun, CompletingTheLastStageWinsTheRun) {
  CourseBuilder builder;
  builder.Ends({1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000});
  builder.Item(Litter, 2, 2500);
  VerifiedRun run(builder.Build(), 0, 0);
  int32_t completedBefore = 0;
  while (!run.State().ended) {
    run.Step(2, false);
    EXPECT_LE(run.State().completed - completedBefore, 1);  // one stage per step at most
    completedBefore = run.State().completed;
  }
  EXPECT_EQ(run.State().completed, 10);
  EXPECT_EQ(run.State().stage, 10);
  EXPECT_EQ(run.State().banked, run.State().score);
  EXPECT_EQ(run.State().score, 1);

  const VerifiedState atEnd = run.State();
  EXPECT_TRUE(run.Step(0, true).empty());
  EXPECT_EQ(run.State(), atEnd);  // not even the tick moves
}

TEST(VerifiedRun, ScoreStopsAtTheCapWhileTheRemainderRuns) {
  CourseBuilder builder;
  for (int32_t i = 0; i < 1003; ++i)
    builder.Item(Litter, 2, 1000 + i);
  VerifiedRun run(builder.Build(), 0, 0);
  RunPast(run, 2, 2003);
  EXPECT_EQ(run.State().score, 1000);
  // 1003 items at stage 1 are 2006 half points: the cap swallows 3 points.
  EXPECT_EQ(run.State().remainder, 0);
}

TEST(VerifiedRun, ItemsSharingAnIdAreUsedTogether) {
  CourseBuilder builder;
  builder.Item(Litter, 2, 3000).Item(Litter, 2, 3000);
  builder.course.items[1].id = 0;
  VerifiedRun run(builder.Build(), 0, 0);
  EXPECT_EQ(RunPast(run, 2, 3000), (std::vector<int32_t>{0}));
  EXPECT_EQ(run.State().score, 1);
}

TEST(VerifiedRun, MalformedCourseFailsWithAnIndexError) {
  VerifiedRun shortEnds(CourseBuilder().Ends({400}).Build(), 0, 0);
  shortEnds.Step(2, false);
  shortEnds.Step(2, false);  // stage 1 ends
  EXPECT_EQ(shortEnds.State().stage, 2);
  EXPECT_THROW(shortEnds.Step(2, false), std::out_of_range);

  CourseBuilder animal;
  animal.Item(Animal, 2, 800, 500, 1000, 11, -1);
  VerifiedRun strayAnimal(animal.Build(), 0, 0);
  EXPECT_THROW(RunPast(strayAnimal, 2, 800), std::out_of_range);
}

TEST(VerifiedRun, HostileValuesDoNotOverflow) {
  constexpr int32_t low = std::numeric_limits<int32_t>::min();
  constexpr int32_t high = std::numeric_limits<int32_t>::max();
  CourseBuilder builder;
  builder.Item(Litter, high, low, high, 0)
      .Item(Animal, low, 700, 6000, low, 10, high)
      .Item(Rock, 2, 900, high, high)
      .Item(Forbidden, high, high, high, 0);
  VerifiedRun run(builder.Build(), high, high);
  for (int i = 0; i < 40; ++i)
    run.Step(i % 2 == 0 ? high : low, true);
  // Every value follows the rules, in wide arithmetic: the runner sways 273
  // to either side and back, jumps at steps 1 and 27, passes the litter far
  // behind at once, is above the animal (whose clearance is the lowest
  // integer), and meets the rock as wide as the integers allow in step 2.
  const VerifiedState& state = run.State();
  EXPECT_EQ(state.tick, 40);
  EXPECT_EQ(state.travel, 40 * 350);
  EXPECT_EQ(state.x, 1075);
  EXPECT_EQ(state.jumps, high - 2);
  EXPECT_EQ(state.shield, high - 1);
  EXPECT_EQ(state.score, 0);
  EXPECT_EQ(state.stage, 1);
  EXPECT_FALSE(state.ended);
}

TEST(VerifiedRun, AnimalsDriftAcrossAndStayNearTheRoad) {
  // An animal in lane 0 with an enormous direction sits at the clamp of 6.2
  // units; a runner in lane 3 (3.225) is reached only by a wide animal.
  CourseBuilder narrow;
  narrow.Item(Animal, 0, 3000, 2000, 1000, 1, std::numeric_limits<int32_t>::min());
  VerifiedRun missed(narrow.Build(), 0, 0);
  for (int i = 0; i < 40; ++i)
    missed.Step(3, false);
  EXPECT_FALSE(missed.State().ended);

  CourseBuilder wide;
  wide.Item(Animal, 0, 3000, 3300, 1000, 1, std::numeric_limits<int32_t>::min());
  VerifiedRun hit(wide.Build(), 0, 0);
  for (int i = 0; i < 40; ++i)
    hit.Step(3, false);
  EXPECT_TRUE(hit.State().ended);
}

}  // namespace
}  // namespace qor

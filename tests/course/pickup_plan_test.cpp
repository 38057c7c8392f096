/*
 * Checks how litter is laid along a planned journey and which items become traps. PlanPickups
 * takes a journey, a seed and a number of models, gives every stage its count from
 * WaveLayout::LitterCounts, and keeps items clear of waves and of the saplings ahead of garden
 * waves. Some tests use real journeys, others bare ones without waves, where the slots can be
 * counted by hand. MarkTraps and ClearOfSaplings are also tried alone on hand-made input.
 */
#include "course/pickup_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qor {
namespace {

// A journey without waves whose stages are each `slack` slots short of or
// beyond their litter count (a stage of 2 * count + 19 units has exactly
// count slots).
Journey BareJourney(int32_t shortStage = 0) {
  Journey journey;
  float end = 0;
  for (size_t s = 0; s < 10; ++s) {
    const int32_t count = WaveLayout::LitterCounts[s];
    const bool isShort = static_cast<int32_t>(s) + 1 == shortStage;
    // Slots begin 10 units into a stage, lie 2 apart and stop before its last 9 units, so a length
    // of 2 * count + 17 leaves one slot too few. shortStage counts from 1; its default of 0
    // matches no stage.
    end += static_cast<float>(2 * count + (isShort ? 17 : 19));
    journey.stageEnds[s] = end;
  }
  return journey;
}

std::vector<Pickup> Line(std::vector<float> distances, int32_t lane = 1) {
  std::vector<Pickup> pickups;
  for (const float distance : distances)
    pickups.push_back(Pickup{distance, lane, 0, false});
  return pickups;
}

std::vector<size_t> Traps(const std::vector<Pickup>& pickups) {
  std::vector<size_t> traps;
  for (size_t i = 0; i < pickups.size(); ++i) {
    if (pickups[i].trap) traps.push_back(i);
  }
  return traps;
}

TEST(PickupPlan, RunOffersAThousandPoints) {
  EXPECT_EQ(AvailablePoints(), 1000.0f);
}

TEST(PickupPlan, PlansTheLitterBudgetOfEveryStage) {
  const Journey journey = PlanJourney(99);
  const std::vector<Pickup> pickups = PlanPickups(journey, 99, 6);
  EXPECT_EQ(pickups.size(), 225u);
  size_t index = 0;
  for (size_t s = 0; s < 10; ++s) {
    const float start = s == 0 ? 0 : journey.stageEnds[s - 1];
    for (int32_t j = 0; j < WaveLayout::LitterCounts[s]; ++j, ++index) {
      const Pickup& pickup = pickups[index];
      EXPECT_GE(pickup.distance, start + 10);
      EXPECT_LT(pickup.distance, journey.stageEnds[s] - 9);
      // The order is strict within a stage, so no two of its items share a slot.
      if (j > 0) {
        EXPECT_GT(pickup.distance, pickups[index - 1].distance);
      }
      EXPECT_GE(pickup.model, 0);
      EXPECT_LT(pickup.model, 6);
    }
  }
}

TEST(PickupPlan, LitterKeepsClearOfWavesAndSaplingsAndLiesInTheNextFreeLane) {
  for (const int32_t seed : {1, 2, 3, 2024}) {
    const Journey journey = PlanJourney(seed);
    for (const Pickup& pickup : PlanPickups(journey, seed, 4)) {
      const WaveLayout* next = nullptr;
      for (const WaveLayout& wave : journey.layouts) {
        EXPECT_GE(std::fabs(wave.distance - pickup.distance), 7.0f);
        if (wave.garden) {
          const float speed = StagePlan::For(wave.stage).speed;
          // The sapling lies 1.55 seconds of travel ahead of its wave. The clearance is 7.5 units
          // up to a speed of 12.5 and grows with the speed from there: 8.4 units at speed 14, 33.6
          // at speed 56.
          EXPECT_GE(std::fabs(wave.distance - speed * 1.55f - pickup.distance),
                    std::max(7.5f, 0.6f * speed));
        }
        // The layouts run in order of distance, so the first wave beyond the item is the next one
        // the player meets.
        if (!next && wave.distance > pickup.distance) next = &wave;
      }
      ASSERT_NE(next, nullptr);
      // In a mandatory wave the safe lane is the pit's own lane, so the litter leads to the lane
      // beside the pit instead.
      EXPECT_EQ(pickup.lane, next->mandatory ? WaveLayout::SeedLane(next->pit) : next->safe);
    }
  }
}

// Pins the litter of one seed: the order of draws decides every item.
TEST(PickupPlan, PickupsOfASeedArePinned) {
  const std::vector<Pickup> pickups = PlanPickups(PlanJourney(1), 1, 5);
  std::string firstSix;
  for (size_t i = 0; i < 6; ++i) {
    firstSix += std::to_string(static_cast<int>(pickups[i].distance)) + ":" +
                std::to_string(pickups[i].lane) + ":" + std::to_string(pickups[i].model) + " ";
  }
  // Each entry reads distance:lane:model. The first five items share lane 3 and the sixth lies in
  // lane 2, so they form a line of five, with its trap in the middle at index 2.
  EXPECT_EQ(firstSix, "12:3:2 18:3:2 24:3:2 30:3:0 36:3:4 56:2:3 ");
  EXPECT_EQ(Traps(pickups), (std::vector<size_t>{2, 18, 57}));
}

TEST(PickupPlan, SameSeedGivesSamePickups) {
  const Journey journey = PlanJourney(5);
  const std::vector<Pickup> first = PlanPickups(journey, 5, 3);
  const std::vector<Pickup> second = PlanPickups(journey, 5, 3);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].distance, second[i].distance);
    EXPECT_EQ(first[i].lane, second[i].lane);
    EXPECT_EQ(first[i].model, second[i].model);
    EXPECT_EQ(first[i].trap, second[i].trap);
  }
}

TEST(PickupPlan, AStageWithExactlyItsCountOfSlotsUsesEverySlotOnce) {
  const Journey journey = BareJourney();
  const std::vector<Pickup> pickups = PlanPickups(journey, 8, 2);
  ASSERT_EQ(pickups.size(), 225u);
  for (int32_t j = 0; j < WaveLayout::LitterCounts[0]; ++j) {
    EXPECT_EQ(pickups[static_cast<size_t>(j)].distance, static_cast<float>(10 + 2 * j));
  }
}

TEST(PickupPlan, AStageShortOfSlotsFails) {
  try {
    // Stage 3 has one slot less than its litter count; the planner must throw rather than lay
    // fewer items.
    PlanPickups(BareJourney(3), 8, 2);
    FAIL() << "planned a stage without enough slots";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Insufficient collectible budget slots");
  }
}

TEST(PickupPlan, ClearOfSaplingsLooksAtGardenWavesOnly) {
  WaveLayout garden;
  garden.stage = 1;
  garden.distance = 100;
  garden.garden = true;
  WaveLayout plain = garden;
  plain.garden = false;
  plain.distance = 300;
  const std::vector<WaveLayout> layouts = {garden, plain};
  // The sapling is at 100 - 10.5 * 1.55 = 83.725 and the clearance at stage 1 is 7.5, so an offset
  // of 7.4 is too near and 7.6 is clear.
  const float seedZ = 100 - 10.5f * 1.55f;
  EXPECT_FALSE(ClearOfSaplings(layouts, seedZ));
  EXPECT_FALSE(ClearOfSaplings(layouts, seedZ + 7.4f));
  EXPECT_TRUE(ClearOfSaplings(layouts, seedZ + 7.6f));
  EXPECT_TRUE(ClearOfSaplings(layouts, 300 - 10.5f * 1.55f));
}

TEST(PickupPlan, LongStraightLinesGetOneTrapInTheMiddle) {
  struct Case {
    std::vector<float> distances;
    std::vector<size_t> traps;
  };
  // A line needs five items, and its trap sits half its length, rounded down, after its start: 5
  // items give 2, 6 give 3, 12 give 6. In the split case the first four items are too few, and the
  // five from index 4 on give 4 + 2 = 6.
  const Case cases[] = {
      {{0, 10, 20, 30, 40}, {2}},
      {{0, 10, 20, 30}, {}},
      {{0, 10, 20, 30, 40, 50}, {3}},
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, {6}},
      {{0, 10, 20, 30, 120, 130, 140, 150, 160}, {6}},  // a gap of 80 breaks the line
      {{0, 79.9f, 159.8f, 239.7f, 319.6f}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<Pickup> pickups = Line(c.distances);
    MarkTraps(pickups);
    EXPECT_EQ(Traps(pickups), c.traps) << c.distances.size() << " pickups";
  }
  std::vector<Pickup> mixed = Line({0, 10, 20, 30, 40});
  mixed[2].lane = 2;  // another lane breaks the line
  MarkTraps(mixed);
  EXPECT_TRUE(Traps(mixed).empty());
}

}  // namespace
}  // namespace qor

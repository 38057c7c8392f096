// The quick rehearsals, among stand-ins with the road cleared away, must learn
// exactly what the full ones learn in the world as a player sees it: the same
// items, bit for bit, and the same clearance for every shown model.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "course/item_kind.h"
#include "host_course/host_course.h"
#include "host_course/ordinary_rehearsal.h"
#include "host_course/verified_rehearsal.h"

namespace qor::host_course {
namespace {

using Spawned = std::tuple<Kind, int32_t, double, int32_t, float>;

std::vector<Spawned> ItemsOf(const OrdinaryRun& run) {
  std::vector<Spawned> items;
  for (const SpawnedItem& item : run.items)
    items.emplace_back(item.kind, item.lane, item.distance, item.stage, item.radius);
  return items;
}

bool Is(const VerifiedItem& item, Kind kind) {
  return item.kind == static_cast<int32_t>(kind);
}

// What the comparison of a course reaches: stage 1's city, whose rocks
// become urban obstacles and whose forbidden items carry a danger ring, as
// stage 2's do, and animals where the biome draws one of two and where it
// takes a fixed one.
void ExpectTheCourseReachesEveryCase(const VerifiedCourse& course) {
  int32_t cityRocks = 0;
  int32_t ringed = 0;
  int32_t parkAnimals = 0;
  int32_t otherAnimals = 0;
  for (const VerifiedItem& item : course.items) {
    if (Is(item, Kind::Rock) && item.stage == 1) ++cityRocks;
    if (Is(item, Kind::Forbidden) && item.stage <= 2) ++ringed;
    if (Is(item, Kind::Animal)) ++(item.stage == 2 || item.stage == 7 ? parkAnimals : otherAnimals);
  }
  EXPECT_GT(cityRocks, 0);
  EXPECT_GT(ringed, 0);
  EXPECT_GT(parkAnimals, 0);
  EXPECT_GT(otherAnimals, 0);
}

TEST(QuickRehearsal, LearnsWhatTheFullRehearsalLearns) {
  // Unoptimised builds (the sanitiser runs) play the full rehearsals of one
  // seed only; they take seconds there.
#ifdef NDEBUG
  const std::vector<int32_t> seeds = {1, 42, -123457};
#else
  const std::vector<int32_t> seeds = {42};
#endif
  for (const int32_t seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(ItemsOf(RehearseOrdinaryRun(seed, Staging::Quick)),
              ItemsOf(RehearseOrdinaryRun(seed, Staging::Full)));
    const VerifiedCourse course = BuildHostCourse(seed);
    ExpectTheCourseReachesEveryCase(course);
    EXPECT_EQ(RehearseShownClearances(seed, course, Staging::Quick),
              RehearseShownClearances(seed, course, Staging::Full));
  }
}

// Clearing the road away must not let an item pass for shown that never was.
TEST(QuickRehearsal, ReportsAnItemThatNeverAppears) {
  VerifiedCourse course = BuildHostCourse(7);
  VerifiedItem beyond = course.items.back();
  beyond.id = static_cast<int32_t>(course.items.size());
  beyond.z = course.ends.back() + 200000;
  course.items.push_back(beyond);
  try {
    RehearseShownClearances(7, course, Staging::Quick);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "course item " + std::to_string(beyond.id) + " never appeared in its verified run");
  }
}

}  // namespace
}  // namespace qor::host_course

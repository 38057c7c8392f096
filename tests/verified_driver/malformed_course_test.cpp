// A course that breaks the rules the simulation relies on is refused at the
// start, as the verifier refuses it: the launch is one the game cannot read,
// so the host hears the usual warning, then an ordinary run with the defaults
// that starts ("ready") and ends ("finish") as any run does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/subtractive_random.h"
#include "verified/record_checks.h"
#include "verified_driver/driver_fixture.h"

namespace qor::testing {
namespace {

struct Malformed {
  const char* name;
  VerifiedCourse course;
};

Malformed FewEnds() {
  VerifiedCourse course = EmptyCourse(3000);
  course.ends.resize(9);
  AddItem(course, Kind::Litter, 2, 4000);
  return {"nine stage ends", course};
}

Malformed IdPastTheEnd() {
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Litter, 1, 20000).id = 7;
  return {"id past the end", course};
}

Malformed NegativeId() {
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Litter, 1, 20000).id = -3;  // -3 mod 2 litter models
  return {"negative id", course};
}

Malformed AnimalOffTheStages() {
  VerifiedCourse course = EmptyCourse();
  AddItem(course, Kind::Animal, 0, 5000, 11);
  return {"animal of stage 11", course};
}

int32_t IndexErrors(const DriverFixture& f) {
  return static_cast<int32_t>(std::count_if(
      f.log.Lines().begin(), f.log.Lines().end(),
      [](const std::string& line) { return line.find("out_of_range") != std::string::npos; }));
}

int32_t Count(const std::vector<std::string>& types, const char* type) {
  return static_cast<int32_t>(std::count(types.begin(), types.end(), type));
}

TEST(MalformedCourseTest, RefusedCourseGivesTheDefaultsAndTheHostHearsTheRun) {
  for (const Malformed& m : {FewEnds(), IdPastTheEnd(), NegativeId(), AnimalOffTheStages()}) {
    SCOPED_TRACE(m.name);
    DriverFixture f;
    f.Start(LaunchText(m.course, 1, 1));
    ASSERT_FALSE(f.log.Lines().empty());
    EXPECT_EQ(f.log.Lines()[0],
              "Game config unavailable: CourseRefused (" + *CheckCourse(m.course, "course") + ")");
    EXPECT_FALSE(f.world->verified.sim.has_value());
    EXPECT_EQ(f.world->launch.shield, 0);  // the defaults, not the refused launch
    EXPECT_FALSE(f.world->launch.runId.has_value());
    const std::vector<std::string> first = f.MessageTypes();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], "hud");
    EXPECT_EQ(first[1], "ready");
    f.Frames(70, 0.05f);
    f.world->Leave("");
    f.Frames(5, 0.05f);
    EXPECT_EQ(IndexErrors(f), 0);
    const std::vector<std::string> types = f.MessageTypes();
    EXPECT_EQ(Count(types, "finish"), 1);
    EXPECT_EQ(Count(types, "replay"), 0);
  }
}

// Random courses, most of them broken somewhere: whatever the course, the
// host hears "ready" from the start-up, and the run is verified exactly when
// the verifier accepts the course.
TEST(MalformedCourseTest, AnyVerifiedLaunchStartsAndIsVerifiedExactlyWhenAccepted) {
  engine::SubtractiveRandom rng(23);
  int32_t refused = 0;
  constexpr int32_t Launches = 120;
  for (int32_t n = 0; n < Launches; ++n) {
    VerifiedCourse course = EmptyCourse(20000 + rng.Next(40000));
    for (int32_t i = 0, count = rng.Next(12); i < count; ++i) {
      AddItem(course, static_cast<Kind>(rng.Next(6)), rng.Next(4), 6000 * (i + 1),
              1 + rng.Next(10));
    }
    switch (rng.Next(6)) {  // one kind of damage, or none
      case 0:
        course.ends.resize(static_cast<size_t>(rng.Next(10)));
        break;
      case 1:
        if (!course.items.empty()) course.items[0].id = rng.Next(40) - 20;
        break;
      case 2:
        if (!course.items.empty()) course.items.back().stage = rng.Next(30) - 10;
        break;
      case 3:
        course.ends[static_cast<size_t>(rng.Next(9))] = 0;
        break;
      default:
        break;
    }
    const bool accepted = !CheckCourse(course).has_value();
    refused += accepted ? 0 : 1;
    SCOPED_TRACE("launch " + std::to_string(n) + ": " + CheckCourse(course).value_or("accepted"));
    DriverFixture f;
    f.Start(LaunchText(course));
    EXPECT_EQ(Count(f.MessageTypes(), "ready"), 1);
    EXPECT_EQ(f.world->verified.sim.has_value(), accepted);
    f.Frames(80, 0.05f);
    f.world->Leave("");
    f.Frames(2, 0.05f);
    EXPECT_EQ(Count(f.MessageTypes(), "finish"), 1);
    EXPECT_EQ(IndexErrors(f), 0);
  }
  EXPECT_GT(refused, Launches / 4);
  EXPECT_LT(refused, Launches);
}

// The rules a course may break and still run: a wave whose pit lane lies
// off the road, or whose stage and distance lie outside the course, shows
// no pit (with one log line) or a pit where it says, and the run starts and
// plays. Its pit items still count in the simulation.
TEST(MalformedCourseTest, WavesOutOfRangeRunOn) {
  DriverFixture f;
  VerifiedCourse course = EmptyCourse();
  course.waves.push_back(VerifiedWave{12000, 1, 1, 9, true, false});
  course.waves.push_back(VerifiedWave{18000, 1, 1, -5, true, false});
  course.waves.push_back(VerifiedWave{24000, 11, 1, 2, true, false});      // stage past the end
  course.waves.push_back(VerifiedWave{-2000000000, 0, 7, 1, true, true});  // far behind
  AddItem(course, Kind::Pit, 2, 24000);
  f.Play(course, 0, 0);
  ASSERT_TRUE(f.world->track.layouts.has_value());
  std::vector<std::string> types = f.MessageTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), "ready"), types.end());
  ASSERT_EQ(f.log.Lines().size(), 1u);
  EXPECT_EQ(f.log.Lines()[0],
            "verified course: waves[0].pit is 9, expected -1..3; 2 wave(s) with such a pit lane "
            "show no pit");
  int32_t pits = 0;
  for (const Item& item : f.world->track.items)
    pits += item.kind == Kind::Pit ? 1 : 0;
  EXPECT_EQ(pits, 1);  // the one at 24: the others lie off the road
  f.Frames(120, OneStep);
  EXPECT_GE(f.Sim().tick, 60);  // stepped all the way to the pit
  EXPECT_TRUE(f.Sim().ended);   // fell into the pit at 24 without a sapling
  EXPECT_EQ(f.log.Lines().size(), 1u);
}

}  // namespace
}  // namespace qor::testing

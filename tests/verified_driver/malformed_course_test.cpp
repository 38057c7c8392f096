// A course that breaks the index rules fails with an index error where the
// bad value is first used; the engine contains it and the module runs on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST(MalformedCourseTest, IndexErrorsAreContainedAndNeverCrash) {
  for (const Malformed& m : {FewEnds(), IdPastTheEnd(), NegativeId(), AnimalOffTheStages()}) {
    SCOPED_TRACE(m.name);
    DriverFixture f;
    f.Start(LaunchText(m.course, 1, 1));
    f.Frames(70, 0.05f);  // past the countdown, where there is one
    f.PressKey(engine::Key::LeftArrow, 0.05f);
    f.world->Jump("");
    f.Frames(200, 0.05f);
    f.world->Leave("");
    f.Frames(5, 0.05f);
    EXPECT_GE(IndexErrors(f), 1);
  }
}

TEST(MalformedCourseTest, TooFewEndsStopsTheStartWithOneLine) {
  DriverFixture f;
  f.Start(LaunchText(FewEnds().course));
  EXPECT_EQ(IndexErrors(f), 1);
  f.Frames(100, 0.05f);
  EXPECT_EQ(IndexErrors(f), 1);  // nothing left to drive: no further failures
  EXPECT_FALSE(f.world->layouts.has_value());
  EXPECT_TRUE(f.Replays().empty());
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
  ASSERT_TRUE(f.world->layouts.has_value());
  std::vector<std::string> types = f.MessageTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), "ready"), types.end());
  ASSERT_EQ(f.log.Lines().size(), 1u);
  EXPECT_EQ(f.log.Lines()[0],
            "verified course: waves[0].pit is 9, expected -1..3; 2 wave(s) with such a pit lane "
            "show no pit");
  int32_t pits = 0;
  for (const Item& item : f.world->items)
    pits += item.kind == Kind::Pit ? 1 : 0;
  EXPECT_EQ(pits, 1);  // the one at 24: the others lie off the road
  f.Frames(120, OneStep);
  EXPECT_GE(f.Sim().tick, 60);  // stepped all the way to the pit
  EXPECT_TRUE(f.Sim().ended);   // fell into the pit at 24 without a sapling
  EXPECT_EQ(f.log.Lines().size(), 1u);
}

}  // namespace
}  // namespace qor::testing

/*
 * Checks which courses and replays CheckCourse and CheckReplay accept, and the exact text of each
 * refusal. A refusal case holds a record with a single defect, so its message is tied to one rule.
 * Course cases spoil a fresh copy of GoodCourse, while replay cases are written out whole.
 */
#include "verified/record_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "course/stage_table.h"

namespace qor {
namespace {

VerifiedCourse GoodCourse() {
  VerifiedCourse course;
  course.version = 1;
  for (int32_t i = 1; i <= StageCount; ++i)
    course.ends.push_back(i * 1000);
  // The first two items share z 500: z may repeat but not fall, as the refusal of 499 after 500
  // shows below.
  course.items.push_back(VerifiedItem{0, 0, 1, 500, 1, 500, 0, 0});
  course.items.push_back(VerifiedItem{1, 5, 2, 500, 1, 700, 1200, 1});
  course.items.push_back(VerifiedItem{2, 4, 3, 900, 1, 900, 200, 0});
  return course;
}

TEST(RecordChecks, AcceptsAGoodCourse) {
  EXPECT_EQ(CheckCourse(GoodCourse()), std::nullopt);
}

TEST(RecordChecks, CourseRefusalsNameFieldAndValue) {
  struct Case {
    std::function<void(VerifiedCourse&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {[](VerifiedCourse& c) { c.version = 2; }, "version is 2, expected 1"},
      {[](VerifiedCourse& c) { c.ends.pop_back(); }, "ends has 9 entries, expected at least 10"},
      {[](VerifiedCourse& c) { c.ends[3] = 3000; }, "ends[3] 3000 is not above ends[2] 3000"},
      {[](VerifiedCourse& c) { c.items[1].id = 9; }, "items[1].id is 9, expected 1"},
      {[](VerifiedCourse& c) { c.items[2].kind = 6; }, "items[2].kind is 6, expected 0..5"},
      {[](VerifiedCourse& c) { c.items[0].lane = -1; }, "items[0].lane is -1, expected 0..3"},
      {[](VerifiedCourse& c) { c.items[1].stage = 11; }, "items[1].stage is 11, expected 1..10"},
      {[](VerifiedCourse& c) { c.items[2].z = 499; }, "items[2].z 499 is below items[1].z 500"},
  };
  for (const Case& c : cases) {
    VerifiedCourse course = GoodCourse();
    c.spoil(course);
    // An accepted record has no message, so it reads as "accepted" here and fails against the
    // expected text.
    EXPECT_EQ(CheckCourse(course).value_or("accepted"), c.message);
  }
}

TEST(RecordChecks, ReplayRefusalsNameFieldAndValue) {
  struct Case {
    VerifiedReplay replay;
    const char* message;
  };
  // Input ticks run from 1 to the replay's ticks and must rise strictly: with 10 ticks both 0 and
  // 11 are refused, and so is a second 12 after the first.
  const Case cases[] = {
      {{2, 10, {}}, "version is 2, expected 1"},
      {{1, 36001, {}}, "ticks is 36001, expected 0..36000"},
      {{1, -1, {}}, "ticks is -1, expected 0..36000"},
      {{1, 10, {{0, 1, false}}}, "inputs[0].tick 0 is outside 1..10"},
      {{1, 10, {{11, 1, false}}}, "inputs[0].tick 11 is outside 1..10"},
      {{1, 20, {{1, 1, false}, {5, 2, false}, {12, 3, false}, {12, 0, true}}},
       "inputs[3].tick 12 is not after inputs[2].tick 12"},
      {{1, 20, {{1, 1, false}, {5, 4, false}}}, "inputs[1].lane is 4, expected 0..3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckReplay(c.replay).value_or("accepted"), c.message);
  // Both upper bounds are inclusive: 36000 ticks pass, and so does an input on the very last tick.
  EXPECT_EQ(CheckReplay(VerifiedReplay{1, 36000, {{36000, 0, true}}}), std::nullopt);
}

}  // namespace
}  // namespace qor

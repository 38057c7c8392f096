/*
 * Checks the JSON form of courses and replays: field order when writing, values when reading, and
 * what an absent field becomes. Comparisons are on the dumped text, so a reordered or renamed
 * field fails as surely as a wrong value.
 */
#include "verified/verified_json.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using engine::Json;
using engine::MissingFields;
using engine::ReadRecord;

TEST(VerifiedJson, ReplayWritesItsFieldsInOrder) {
  VerifiedReplay replay;
  replay.ticks = 42;
  EXPECT_EQ(ToJson(replay).dump(), R"({"version":1,"ticks":42,"inputs":[]})");
  replay.inputs.push_back({1, 3, false});
  replay.inputs.push_back({7, 3, true});
  EXPECT_EQ(ToJson(replay).dump(),
            R"({"version":1,"ticks":42,"inputs":[{"tick":1,"lane":3,"jump":false},)"
            R"({"tick":7,"lane":3,"jump":true}]})");
}

TEST(VerifiedJson, CourseSurvivesARoundTrip) {
  // Written just as dump() writes it, without spaces and in field order, because the last check
  // compares the whole string.
  const char* text =
      R"({"version":1,"seed":-9,"ends":[1,2,3,4,5,6,7,8,9,10],)"
      R"("waves":[{"distance":48000,"stage":1,"safe":2,"pit":1,"garden":true,"mandatory":false}],)"
      R"("items":[{"id":0,"kind":5,"lane":1,"z":48000,"stage":1,"radius":700,"height":1200,"direction":-1}]})";
  const auto course = ReadRecord<VerifiedCourse>(Json::parse(text), MissingFields::Refuse);
  EXPECT_EQ(course.seed, -9);
  ASSERT_EQ(course.items.size(), 1u);
  EXPECT_EQ(course.items[0].direction, -1);
  EXPECT_TRUE(course.waves[0].garden);
  EXPECT_EQ(ToJson(course).dump(), text);
}

TEST(VerifiedJson, ConstructorsGiveTheRecordDefaults) {
  EXPECT_EQ(VerifiedReplay().version, 1);
  // A course gets no valid version by default; code that builds one has to set 1 for CheckCourse
  // to accept it.
  EXPECT_EQ(VerifiedCourse().version, 0);
  const auto partial =
      ReadRecord<VerifiedReplay>(Json::parse(R"({"ticks":3})"), MissingFields::KeepDefaults);
  EXPECT_EQ(partial.version, 1);
  EXPECT_TRUE(partial.inputs.empty());
}

}  // namespace
}  // namespace qor

/*
 * Checks how JSON is read into plain structs and how floats are written back. ReadRecord reaches a
 * type through its ReadJson overload, which names the fields one by one, and nested records and
 * arrays go down the same way. Along that path a field's full name is built up, so a refusal can
 * say exactly where the value sits. Absent keys either keep the struct's defaults or are refused,
 * as the caller chooses.
 */
#include "engine/core/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qor::engine {
namespace {

// The initialisers matter: they are the values a field keeps when its key is absent.
struct Point {
  int32_t lane = 0;
  float weight = 0.5f;
  bool on = false;
  std::optional<std::string> label;
};

struct Track {
  std::vector<int32_t> ends;
  std::vector<Point> points;
};

// The order of the reads decides which absent key is reported first when missing fields are
// refused.
void ReadJson(JsonFields& fields, Point& point) {
  fields.Read("lane", point.lane);
  fields.Read("weight", point.weight);
  fields.Read("on", point.on);
  fields.Read("label", point.label);
}

// Reading the points leads to the overload for Point, once per element.
void ReadJson(JsonFields& fields, Track& track) {
  fields.Read("ends", track.ends);
  fields.Read("points", track.points);
}

Track ReadTrack(const std::string& text, MissingFields missing = MissingFields::KeepDefaults) {
  return ReadRecord<Track>(Json::parse(text), missing);
}

// Returns the message instead of throwing, so that a table of cases can compare texts; input that
// is accepted shows up as "no error".
std::string ErrorOf(const std::string& text, MissingFields missing = MissingFields::KeepDefaults) {
  try {
    ReadTrack(text, missing);
  } catch (const JsonRecordError& error) {
    return error.what();
  }
  return "no error";
}

TEST(JsonRecord, ReadsNestedRecordsAndKeepsDefaultsOfAbsentKeys) {
  // The keys extra and other belong to no field and are ignored. The empty second object leaves
  // every field of its point at the default.
  const Track track = ReadTrack(
      R"({"ends":[1,2],"points":[{"lane":3,"on":true,"label":"x","extra":[1]},{}],"other":1})");
  EXPECT_EQ(track.ends, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(track.points.size(), 2u);
  EXPECT_EQ(track.points[0].lane, 3);
  EXPECT_TRUE(track.points[0].on);
  EXPECT_EQ(track.points[0].label, "x");
  EXPECT_FLOAT_EQ(track.points[0].weight, 0.5f);
  EXPECT_EQ(track.points[1].lane, 0);
  EXPECT_FALSE(track.points[1].label.has_value());
}

TEST(JsonRecord, AcceptsTheLimitsOfTheirTypes) {
  // Besides the two ends of the 32-bit range, this shows that an integer is accepted for a float
  // field and null for an optional one.
  const Track track =
      ReadTrack(R"({"ends":[-2147483648,2147483647],"points":[{"weight":3,"label":null}]})");
  EXPECT_EQ(track.ends, (std::vector<int32_t>{-2147483648, 2147483647}));
  EXPECT_FLOAT_EQ(track.points[0].weight, 3.0f);
}

TEST(JsonRecord, RefusalsNameTheFieldByItsPath) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The integers lie one past either end of the 32-bit range. A message quotes a number's value
  // but names only the kind of a string, array or object.
  const Case cases[] = {
      {R"({"ends":[1,"2"]})", "ends[1] is a string, expected an integer"},
      {R"({"ends":[2147483648]})", "ends[0] is 2147483648, expected a 32-bit integer"},
      {R"({"ends":[-2147483649]})", "ends[0] is -2147483649, expected a 32-bit integer"},
      {R"({"ends":[1.5]})", "ends[0] is 1.5, expected an integer"},
      {R"({"ends":{}})", "ends is an object, expected an array"},
      {R"({"points":[{"on":1}]})", "points[0].on is 1, expected true or false"},
      {R"({"points":[{"weight":1e300}]})", "points[0].weight is 1e+300, expected a 32-bit float"},
      {R"({"points":[{"label":5}]})", "points[0].label is 5, expected a string"},
      {R"({"points":[7]})", "points[0] is 7, expected an object"},
      {R"([1])", "the document is an array, expected an object"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// A record read under a prefix names its fields from the prefix down.
TEST(JsonRecord, RefusalsUnderAPrefixNameTheWholePath) {
  const auto refusal = [](const char* text, const std::string& prefix, MissingFields missing) {
    try {
      // The record itself is dropped, as only the refusal matters here.
      ReadRecord<Track>(Json::parse(text), missing, prefix);
    } catch (const JsonRecordError& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  // The first point is empty but accepted under KeepDefaults, so the refusal comes from index 1.
  EXPECT_EQ(refusal(R"({"points":[{},{"lane":"2"}]})", "course", MissingFields::KeepDefaults),
            "course.points[1].lane is a string, expected an integer");
  // Under Refuse the first empty point already fails, at lane, the first field read.
  EXPECT_EQ(refusal(R"({"ends":[],"points":[{},{}]})", "replay", MissingFields::Refuse),
            "replay.points[0] has no lane");
  EXPECT_EQ(refusal(R"({"ends":7})", "course", MissingFields::KeepDefaults),
            "course.ends is 7, expected an array");
  EXPECT_EQ(refusal(R"("x")", "course", MissingFields::KeepDefaults),
            "course is a string, expected an object");
}

TEST(JsonRecord, RefusesAbsentKeysWhenAskedTo) {
  EXPECT_EQ(ErrorOf(R"({"ends":[]})", MissingFields::Refuse), "the document has no points");
  // lane is present, so the next field read, weight, is the one reported.
  EXPECT_EQ(ErrorOf(R"({"ends":[],"points":[{"lane":1}]})", MissingFields::Refuse),
            "points[0] has no weight");
}

TEST(JsonFloat, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(JsonFloat(10.5f).dump(), "10.5");
  EXPECT_EQ(JsonFloat(0.15f).dump(), "0.15");
  EXPECT_EQ(JsonFloat(0.85f).dump(), "0.85");
  // Widened to double, the value would print many more digits; eight are enough to get the same
  // float back.
  EXPECT_EQ(JsonFloat(1.0f / 3.0f).dump(), "0.33333334");
  EXPECT_EQ(Json::parse(JsonFloat(1.0f / 3.0f).dump()).get<float>(), 1.0f / 3.0f);
  // JSON has no notation for NaN, so null takes its place.
  EXPECT_TRUE(JsonFloat(std::numeric_limits<float>::quiet_NaN()).is_null());
}

// The largest float's shortest text is a little above it as a number; it
// must still read back, while what would overflow to infinity is refused.
TEST(JsonFloat, TheLargestFloatsReadBack) {
  for (const float value : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -0.0f}) {
    const std::string text = R"({"points":[{"weight":)" + JsonFloat(value).dump() + "}]}";
    const Track track = ReadTrack(text);
    EXPECT_EQ(track.points[0].weight, value) << text;
    // Negative zero compares equal to zero, so only the sign bit shows whether the minus survived.
    EXPECT_EQ(std::signbit(track.points[0].weight), std::signbit(value)) << text;
  }
  // The largest float is about 3.40282347e38 and is written 3.4028235e38, which still rounds back
  // to it. 3.4028236e38 lies past the midpoint to the next step and would round to infinity.
  EXPECT_EQ(ErrorOf(R"({"points":[{"weight":3.4028236e38}]})"),
            "points[0].weight is 3.4028236e+38, expected a 32-bit float");
  EXPECT_EQ(ErrorOf(R"({"points":[{"weight":-1e39}]})"),
            "points[0].weight is -1e+39, expected a 32-bit float");
}

}  // namespace
}  // namespace qor::engine

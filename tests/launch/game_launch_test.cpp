/*
 * Turns launch texts into GameLaunch records and checks both the record and what is logged on the
 * way. A text usually travels through a FakeHost, made the current bridge by a ScopedBridge, into
 * GameLaunch::Read; the writer's round trip calls GameLaunch::Parse directly instead. A text that
 * cannot be used gives no partial record: the tests expect one warning that names the error's
 * type, and then the defaults. A LogCapture has to exist before the read whose lines it checks, so
 * the tests make a fresh one for each read that must log or stay silent.
 */
#include "launch/game_launch.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "host/host_bridge.h"
#include "launch/game_launch_json.h"
#include "support/log_capture.h"
#include "verified/input_limits.h"

namespace qor {
namespace {

// A host whose launch request carries `text` (or no extra at all).
class FakeHost : public host::HostBridge {
 public:
  explicit FakeHost(std::optional<std::string> text) : text_(std::move(text)) {}
  std::optional<std::string> LaunchText() override {
    // The type of this exception is what the warning must name; the message is not expected in the
    // log.
    if (failure_) throw std::runtime_error("activity has no intent");
    return text_;
  }
  void SendEvent(std::string_view) override {}
  // Public so that a test can switch the failure on after construction; it takes precedence over
  // any text held.
  bool failure_ = false;

 private:
  std::optional<std::string> text_;
};

// The fake is declared before the bridge that refers to it, so the bridge goes first when the
// scope ends. The record is returned by value and outlives both.
GameLaunch ReadWith(std::optional<std::string> text) {
  FakeHost fake(std::move(text));
  host::ScopedBridge bridge(fake);
  return GameLaunch::Read();
}

// Doubles as the check that a refused text left nothing behind: texts that are expected to fail
// often carry a valid seed as well, which would show up here if it had been kept.
void ExpectDefaults(const GameLaunch& launch) {
  EXPECT_EQ(launch.course, nullptr);
  EXPECT_FALSE(launch.preview);
  EXPECT_FALSE(launch.test);
  EXPECT_FALSE(launch.product.has_value());
  EXPECT_FALSE(launch.category.has_value());
  EXPECT_FALSE(launch.runId.has_value());
  EXPECT_FALSE(launch.locale.has_value());
  for (const int32_t value :
       {launch.seed, launch.variant, launch.outfit, launch.bag, launch.run, launch.effect,
        launch.shield, launch.jump, launch.music, launch.obstacle, launch.badge}) {
    EXPECT_EQ(value, 0);
  }
  // Zero is a real companion, so "none" needs a value of its own, unlike the fields above.
  EXPECT_EQ(launch.companion, -1);
  EXPECT_EQ(launch.cap, 1000.0f);
  EXPECT_EQ(launch.musicVolume, 0.85f);
  EXPECT_EQ(launch.soundVolume, 1.0f);
  EXPECT_FALSE(launch.Verified());
}

TEST(GameLaunch, NoTextOrAnEmptyOneGivesDefaultsSilently) {
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    testing::LogCapture log;
    ExpectDefaults(ReadWith(text));
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST(GameLaunch, KeysSetTheirFieldsAndAbsentKeysKeepDefaults) {
  testing::LogCapture log;
  const GameLaunch seedOnly = ReadWith(R"({"seed":42})");
  EXPECT_EQ(seedOnly.seed, 42);
  EXPECT_EQ(seedOnly.companion, -1);
  EXPECT_EQ(seedOnly.cap, 1000.0f);

  // Each number differs from its field's default, companion's 0 included, so a key that was
  // ignored would show. The unknown key with a nested value must be passed over without a warning.
  const GameLaunch full = ReadWith(
      R"({"preview":true,"test":true,"product":"p1","category":"run","runId":"r-7","locale":"de",)"
      R"("seed":-5,"variant":2,"outfit":3,"bag":4,"companion":0,"run":1,"effect":2,"shield":9,)"
      R"("jump":-1,"music":6,"obstacle":7,"badge":8,"cap":5000,"musicVolume":0.5,)"
      R"("soundVolume":0.25,"unknown":{"nested":[1,2]}})");
  EXPECT_TRUE(full.preview);
  EXPECT_TRUE(full.test);
  EXPECT_EQ(full.product, "p1");
  EXPECT_EQ(full.category, "run");
  EXPECT_EQ(full.runId, "r-7");
  EXPECT_EQ(full.locale, "de");
  EXPECT_EQ(full.seed, -5);
  EXPECT_EQ(full.variant, 2);
  EXPECT_EQ(full.outfit, 3);
  EXPECT_EQ(full.bag, 4);
  EXPECT_EQ(full.companion, 0);  // the first companion, not "none"
  EXPECT_EQ(full.run, 1);
  EXPECT_EQ(full.effect, 2);
  EXPECT_EQ(full.shield, 9);  // not clamped here
  EXPECT_EQ(full.jump, -1);
  EXPECT_EQ(full.music, 6);
  EXPECT_EQ(full.obstacle, 7);
  EXPECT_EQ(full.badge, 8);
  EXPECT_EQ(full.cap, 5000.0f);
  EXPECT_EQ(full.musicVolume, 0.5f);
  EXPECT_EQ(full.soundVolume, 0.25f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameLaunch, CourseIsHeldButOnlyVersionOneIsVerified) {
  testing::LogCapture log;
  // VERSION is a bare word, so the text is JSON only once the loop has put a digit in its place.
  const std::string course =
      R"({"version":VERSION,"seed":3,"ends":[1,2,3,4,5,6,7,8,9,10],"waves":[],)"
      R"("items":[{"id":0,"kind":2,"lane":1,"z":900,"stage":1,"radius":500,"height":1000,"direction":0}]})";
  for (const char* version : {"0", "1", "2"}) {
    std::string text = R"({"course":)" + course + "}";
    text.replace(text.find("VERSION"), 7, version);
    const GameLaunch launch = ReadWith(text);
    // Stops here on a null course, which the next line would dereference.
    ASSERT_NE(launch.course, nullptr);
    EXPECT_EQ(launch.course->items.size(), 1u);
    EXPECT_EQ(launch.Verified(), std::string(version) == "1");
  }
  EXPECT_TRUE(log.Lines().empty());
}

// The writer gives the text the reader turns back into the same record, for
// defaults and for a record with every field set (the fuzz target holds the
// same for any text).
TEST(GameLaunch, WrittenRecordReadsBackTheSame) {
  // Values at the edges of their types: the lowest and highest int32_t, the largest finite float,
  // and 1e-45, which rounds to the smallest float above zero. -0.1 has no exact float, and the
  // product holds an escaped NUL that would cut short a C string.
  const std::string full =
      R"({"course":{"version":1,"seed":3,"ends":[1,2,3,4,5,6,7,8,9,10],"waves":[{"distance":6000,)"
      R"("stage":1,"safe":2,"pit":1,"garden":true,"mandatory":false}],"items":[{"id":0,"kind":4,)"
      R"("lane":1,"z":6000,"stage":1,"radius":500,"height":1000,"direction":0}]},)"
      R"("preview":true,"test":true,"product":"p\u0000\n","category":"run","runId":"r-7",)"
      R"("locale":"de","seed":-2147483648,"variant":2,"outfit":3,"bag":4,"companion":0,"run":1,)"
      R"("effect":2,"shield":2147483647,"jump":-1,"music":6,"obstacle":7,"badge":8,"cap":-0.1,)"
      R"("musicVolume":3.4028234663852886e38,"soundVolume":1e-45})";
  for (const std::string& text : {std::string("{}"), full}) {
    const GameLaunch first = GameLaunch::Parse(text);
    const std::string written = ToJson(first).dump();
    const GameLaunch second = GameLaunch::Parse(written);
    // Equal texts alone would not reveal a field the writer leaves out, since it would be missing
    // from both; the comparisons of single fields below cover that for some of them.
    EXPECT_EQ(ToJson(second).dump(), written);
    EXPECT_EQ(second.Verified(), first.Verified());
    EXPECT_EQ(second.product, first.product);
    EXPECT_EQ(second.cap, first.cap);
    EXPECT_EQ(second.soundVolume, first.soundVolume);
    EXPECT_EQ(second.seed, first.seed);
  }
  // Pins the order of the keys and that absent values are written as null. The volume must print
  // as 0.85, not as the 0.8500000238418579 that the float becomes when widened to double.
  EXPECT_EQ(
      ToJson(GameLaunch::Parse("{}")).dump(),
      R"({"course":null,"preview":false,"test":false,"product":null,"category":null,)"
      R"("runId":null,"locale":null,"seed":0,"variant":0,"outfit":0,"bag":0,"companion":-1,)"
      R"("run":0,"effect":0,"shield":0,"jump":0,"music":0,"obstacle":0,"badge":0,"cap":1000.0,)"
      R"("musicVolume":0.85,"soundVolume":1.0})");
}

TEST(GameLaunch, UnreadableTextWarnsOnceAndGivesDefaults) {
  struct Case {
    const char* text;
    const char* warning;
  };
  // Text that is not one JSON document gives parse_error, such as a second object after the first.
  // Valid JSON of the wrong shape or range gives JsonRecordError: 4294967296 is 2^32, which would
  // wrap to 0 in an int32_t, and 1e40 lies beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {"config=1", "Game config unavailable: parse_error"},
      {R"({"seed":"42"})", "Game config unavailable: JsonRecordError"},
      {R"({"seed":4294967296})", "Game config unavailable: JsonRecordError"},
      {R"({"seed":1.5})", "Game config unavailable: JsonRecordError"},
      {R"({"cap":1e40})", "Game config unavailable: JsonRecordError"},
      {R"({"course":{"ends":"far"}})", "Game config unavailable: JsonRecordError"},
      {"[1,2]", "Game config unavailable: JsonRecordError"},
      {R"({"seed":3} {"seed":4})", "Game config unavailable: parse_error"},
  };
  for (const Case& c : cases) {
    testing::LogCapture log;
    ExpectDefaults(ReadWith(c.text));
    // An assertion rather than an expectation, because the lines below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u) << c.text;
    EXPECT_EQ(log.Lines()[0], c.warning) << c.text;
    EXPECT_EQ(log.Levels()[0], engine::LogLevel::Warning);
  }
}

// A version-1 course the verifier refuses cannot be played to the end (the
// start-up would stop before "ready"), so it is a launch that cannot be
// read: one warning that names the refusal, then the defaults. The same
// faults in a course of another version are not looked at.
TEST(GameLaunch, RefusedVerifiedCourseWarnsWithTheRefusalAndGivesDefaults) {
  const std::string ten = "[1,2,3,4,5,6,7,8,9,10]";
  const std::string item =
      R"({"id":0,"kind":0,"lane":1,"z":900,"stage":1,"radius":500,"height":0,"direction":0})";
  struct Case {
    std::string course;
    const char* refusal;
  };
  // Each course breaks one rule: at least ten ends, each end above the one before (5 after 5
  // fails), ids equal to the item's index (the same item twice gives id 0 at index 1), and a stage
  // within 1..10.
  const Case cases[] = {
      {R"({"version":1})", "course.ends has 0 entries, expected at least 10"},
      {R"({"version":1,"ends":[1,2,3,4,5,6,7,8,9]})",
       "course.ends has 9 entries, expected at least 10"},
      {R"({"version":1,"ends":[1,2,3,4,5,5,7,8,9,10]})",
       "course.ends[5] 5 is not above course.ends[4] 5"},
      {R"({"version":1,"ends":)" + ten + R"(,"items":[)" + item + "," + item + "]}",
       "course.items[1].id is 0, expected 1"},
      {R"({"version":1,"ends":)" + ten + R"(,"items":[{"id":0,"kind":5,"lane":0,"stage":11}]})",
       "course.items[0].stage is 11, expected 1..10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    testing::LogCapture log;
    // The seed and run id are valid by themselves, yet must be dropped along with the refused
    // course.
    ExpectDefaults(ReadWith(R"({"seed":7,"runId":"x","course":)" + c.course + "}"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              std::string("Game config unavailable: CourseRefused (") + c.refusal + ")");
    EXPECT_EQ(log.Levels()[0], engine::LogLevel::Warning);

    // Replaces the 11 characters of the version key and its digit, leaving the fault in place; the
    // seed must then survive.
    std::string other = c.course;
    other.replace(other.find("\"version\":1"), 11, "\"version\":2");
    testing::LogCapture quiet;
    const GameLaunch ordinary = ReadWith(R"({"seed":7,"course":)" + other + "}");
    EXPECT_EQ(ordinary.seed, 7);
    EXPECT_FALSE(ordinary.Verified());
    EXPECT_TRUE(quiet.Lines().empty());
  }
}

// Texts a hostile or broken host could send: each must give the warning and
// the defaults, without a crash and in time linear in the text.
TEST(GameLaunch, HostileTextWarnsAndGivesDefaults) {
  // 100000 nested arrays would exhaust the stack of a parser that recurses once per level.
  const std::string deep =
      R"({"course":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"seed":4})";
  // The NUL is appended as a char, since a literal would end at it. A reader that stopped there
  // would see a complete object and accept seed 4.
  const std::string nul = std::string(R"({"seed":4})") + '\0' + "junk";
  // The locale alone is MaxCourseBytes long, so the text around it takes the whole over that size.
  const std::string huge = R"({"seed":4,"locale":")" + std::string(MaxCourseBytes, 'x') + "\"}";
  for (const std::string& text : {deep, nul, huge}) {
    testing::LogCapture log;
    ExpectDefaults(ReadWith(text));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Game config unavailable: JsonDocumentError");
  }

  // Many keys are no reason to refuse a text. Comparing every key with all earlier ones would take
  // about 2 * 10^10 comparisons for these 200000, so a lookup of that kind would make this test
  // very slow.
  std::string manyKeys = R"({"seed":4)";
  for (int i = 0; i < 200000; ++i)
    manyKeys += ",\"k" + std::to_string(i) + "\":0";
  manyKeys += "}";
  testing::LogCapture log;
  EXPECT_EQ(ReadWith(manyKeys).seed, 4);
  EXPECT_TRUE(log.Lines().empty());
}

// Depends on no bridge being current, so a ScopedBridge in an earlier test must not outlive that
// test.
TEST(GameLaunch, WithoutAHostBridgeWarnsAndGivesDefaults) {
  testing::LogCapture log;
  ExpectDefaults(GameLaunch::Read());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Game config unavailable: BridgeUnavailable");
}

TEST(GameLaunch, FailingHostWarnsWithTheFailureType) {
  testing::LogCapture log;
  // The text is valid, so a seed of 1 in the result would mean that the failure had been missed.
  FakeHost fake(std::string(R"({"seed":1})"));
  fake.failure_ = true;
  host::ScopedBridge bridge(fake);
  ExpectDefaults(GameLaunch::Read());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Game config unavailable: runtime_error");
}

}  // namespace
}  // namespace qor

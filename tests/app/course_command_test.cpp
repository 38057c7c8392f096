// `qor course`: its arguments, and a launch that `qor verify` takes as it is.

#include "app/course_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/exit_codes.h"
#include "app/verify_command.h"
#include "engine/core/json_record.h"
#include "support/log_capture.h"

namespace qor::app {
namespace {

using engine::Json;

// One row of the table. The problem is looked for inside stderr, so a row may give just the start
// of a message, as the last one does.
struct Refusal {
  std::vector<std::string_view> args;
  std::string problem;
};

class CourseArguments : public ::testing::TestWithParam<Refusal> {};

// A refusal must leave stdout empty, so that a caller who pipes it onward never receives part of a
// launch.
TEST_P(CourseArguments, AreRefusedWithTheProblemAndTheUsage) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCourse(GetParam().args, out, err), ExitUsage);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find(GetParam().problem), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(CourseUsage), std::string::npos) << err.str();
}

// 4294967296 is 2^32, one past what even an unsigned 32-bit value holds. The run id's literal is
// split because a hex escape takes every hex digit after it: unsplit, "\xfe1" would be one escape
// too large for a char. In the last row 0xC3 opens a two-byte UTF-8 sequence that never continues.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CourseArguments,
    ::testing::Values(Refusal{{}, "--seed is required"},
                      Refusal{{"--run-id", "x"}, "--seed is required"},
                      Refusal{{"--seed"}, "--seed needs a value"},
                      Refusal{{"--seed", "7", "--run-id"}, "--run-id needs a value"},
                      Refusal{{"--seed", "seven"}, "--seed needs a 32-bit integer"},
                      Refusal{{"--seed", "4294967296"}, "--seed needs a 32-bit integer"},
                      // A launch with seed 0 draws a fresh seed at every start.
                      Refusal{{"--seed", "0"}, "--seed must not be 0"},
                      Refusal{{"--seed", "7", "--fast"}, "unknown argument \"--fast\""},
                      // Refused before the course is rehearsed, not after.
                      Refusal{{"--seed", "7", "--run-id",
                               "r\xff\xfe"
                               "1"},
                              "--run-id needs UTF-8 text, got \"r\\xff\\xfe1\""},
                      Refusal{{"--run-id", "\xc3", "--seed", "7"}, "--run-id needs UTF-8 text"}));

TEST(CourseCommand, PrintsOneLaunchThatQorVerifyTakesAsItIs) {
  testing::LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string_view> args = {"--seed", "-5"};
  ASSERT_EQ(RunCourse(args, out, err), ExitOk) << err.str();
  const std::string text = out.str();
  // Exactly one newline means the whole launch sits on one line.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  const Json launch = Json::parse(text);
  // Without --run-id the key is left out altogether, not written empty.
  EXPECT_FALSE(launch.contains("runId"));
  EXPECT_EQ(launch["seed"], -5);
  EXPECT_EQ(launch["course"]["seed"], -5);

  // The process id keeps test processes that run at the same time from overwriting each other's
  // files.
  const auto stem =
      std::filesystem::temp_directory_path() / ("qor-course-" + std::to_string(::getpid()));
  const std::string launchPath = stem.string() + "-launch.json";
  const std::string replayPath = stem.string() + "-replay.json";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before RunVerify opens it.
  std::ofstream(launchPath) << text;
  // No inputs over 30 ticks, so the verifier's answer has to stop at tick 30.
  std::ofstream(replayPath) << R"({"version":1,"ticks":30,"inputs":[]})";
  std::ostringstream verified;
  // These are views into the two path strings, which have to stay alive until RunVerify returns.
  const std::vector<std::string_view> verify = {"--course", launchPath, "--replay", replayPath};
  EXPECT_EQ(RunVerify(verify, verified, err), ExitOk) << err.str();
  EXPECT_NE(verified.str().find(R"("tick":30)"), std::string::npos) << verified.str();
  std::filesystem::remove(launchPath);
  std::filesystem::remove(replayPath);
}

// A run id with DEL and a C1 control (U+009B opens a terminal's control
// sequence) is printed with them escaped, and reads back the same.
TEST(CourseCommand, RunIdControlsArePrintedAsEscapes) {
  testing::LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  // Split because the 2 is a hex digit and would otherwise join the escape before it. The bytes C2
  // 9B are U+009B in UTF-8.
  const std::string runId =
      "\x7f\xc2\x9b"
      "2J";
  const std::vector<std::string_view> args = {"--seed", "7", "--run-id", runId};
  ASSERT_EQ(RunCourse(args, out, err), ExitOk) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find(R"("runId":"\u007f\u009b2J")"), std::string::npos);
  EXPECT_EQ(text.find('\x7f'), std::string::npos);
  EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
  // The escaping is purely a matter of printing: parsing gives back the original bytes.
  EXPECT_EQ(Json::parse(text)["runId"], runId);
}

}  // namespace
}  // namespace qor::app

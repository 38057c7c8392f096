// The `qor` front door: help, version, and the choice of subcommand.

#include "app/tool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/course_command.h"
#include "app/plan_command.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/shot_command.h"
#include "app/verify_command.h"

namespace qor::app {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Qor(const std::vector<std::string_view>& words) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunQor(words, out, err);
  return {status, out.str(), err.str()};
}

TEST(Tool, EveryCommandsHelpGoesToStdoutWithStatus0) {
  const std::pair<std::string_view, std::string_view> commands[] = {
      {"run", RunUsage},       {"shot", ShotUsage},     {"plan", PlanUsage},
      {"course", CourseUsage}, {"verify", VerifyUsage}, {"play", PlayUsage},
  };
  for (const auto& [name, usage] : commands) {
    for (const std::string_view help : {"--help", "-h"}) {
      const Outcome outcome = Qor({name, help});
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_TRUE(outcome.out.starts_with(std::string(usage) + "\n")) << outcome.out;
      EXPECT_EQ(outcome.err, "") << name;
    }
    // Also after other words, which are not read.
    EXPECT_EQ(Qor({name, "--seed", "7", "--help"}).status, 0) << name;
  }
}

TEST(Tool, VersionAndTheListOfCommands) {
  const Outcome version = Qor({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qor " + std::string(QorVersion) + "\n");

  for (const std::string_view help : {"--help", "-h", "help"}) {
    const Outcome list = Qor({help});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find(std::string(VerifyUsage) + "\n"), std::string::npos);
    EXPECT_NE(list.out.find(std::string(RunUsage) + "\n"), std::string::npos);
  }
}

TEST(Tool, WithoutAKnownCommandEveryUsageGoesToStderrWithStatus64) {
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{}, {"fly"}, {"--verbose"}, {"--version", "x"}}) {
    const Outcome outcome = Qor(words);
    EXPECT_EQ(outcome.status, 64);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(std::string(CourseUsage) + "\n"), std::string::npos);
  }
  // A known command still refuses its own bad arguments.
  const Outcome plan = Qor({"plan", "--seed", "x"});
  EXPECT_EQ(plan.status, 64);
  EXPECT_NE(plan.err.find(PlanUsage), std::string::npos);
}

TEST(Tool, OutputThatCannotBeWrittenIsAFailureNotSuccess) {
  // A stream with nowhere to write stands for a full disk or a closed file.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  const std::vector<std::string_view> plan = {"plan", "--seed", "7"};
  EXPECT_EQ(RunQor(plan, nowhere, err), 74);
  EXPECT_EQ(err.str(), "qor: cannot write the output\n");

  // A command that failed already keeps its own status.
  std::ostringstream refusal;
  const std::vector<std::string_view> bad = {"plan", "--seed", "x"};
  EXPECT_EQ(RunQor(bad, nowhere, refusal), 64);
}

}  // namespace
}  // namespace qor::app

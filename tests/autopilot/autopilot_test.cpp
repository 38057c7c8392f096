// Whole runs played by the autopilot through `qor run --autopilot`: what the
// host hears must add up, stage by stage, to the summary the run ends with.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run_command.h"
#include "engine/core/json_record.h"
#include "support/tool_run.h"

namespace qor::app {
namespace {

using engine::Json;

struct Played {
  int status = 0;
  std::vector<Json> messages;
  std::string error;
  int stages = -1;
  double score = -1;
  int litter = -1;
  int planted = -1;
};

// Unoptimised builds (the sanitiser runs) play the first stage and a little
// more: the whole run's planning would take them minutes.
#ifdef NDEBUG
constexpr bool WholeRuns = true;
#else
constexpr bool WholeRuns = false;
#endif

// A frame rate below the default keeps the runs short to play; the world and
// the planner handle any frame length up to the world's cap.
Played Play(int seed) {
  const std::string config = R"({"seed":)" + std::to_string(seed) + "}";
  std::vector<std::string_view> args = {"--autopilot", "--config", config, "--fps", "20"};
  if (!WholeRuns) {
    args.push_back("--seconds");
    args.push_back("45");
  }
  const testing::ToolRun run = testing::RunTool(RunRun, args);
  Played played;
  played.status = run.status;
  played.error = run.error;
  for (const std::string& line : run.lines)
    played.messages.push_back(Json::parse(line));
  if (const auto summary = testing::ReadAutopilotSummary(run.error)) {
    played.stages = summary->stages;
    played.score = summary->score;
    played.litter = summary->litter;
    played.planted = summary->planted;
  }
  return played;
}

class AutopilotRun : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotRun, WinsAndTheMessagesAddUpToTheSummary) {
  const Played played = Play(GetParam());
  ASSERT_EQ(played.status, 0) << played.error;
  ASSERT_GE(played.stages, 0) << "no summary line in: " << played.error;
  if (WholeRuns) {
    EXPECT_EQ(played.stages, 10) << "the autopilot lost seed " << GetParam();
  } else {
    EXPECT_GE(played.stages, 1) << "the autopilot lost seed " << GetParam() << " early";
  }

  int checkpoints = 0;
  int finishes = 0;
  int plantings = 0;
  int litterRewards = 0;
  double rewarded = 0;
  double lastScore = 0;
  int lastBag = 0;
  std::optional<double> bankedExpected;  // the checkpoint's score, until the next HUD
  for (const Json& message : played.messages) {
    const std::string type = message.value("type", "");
    if (type == "checkpoint") {
      ++checkpoints;
      EXPECT_EQ(message["level"], checkpoints);
      EXPECT_EQ(finishes, 0) << "a checkpoint after the finish";
      bankedExpected = message["score"].get<double>();
    } else if (type == "finish") {
      ++finishes;
      EXPECT_EQ(message["win"].get<bool>(), played.stages == 10);
      EXPECT_DOUBLE_EQ(message["score"].get<double>(), played.score);
    } else if (type == "reward") {
      const double points = message["points"].get<double>();
      EXPECT_GT(points, 0);
      rewarded += points;
      if (message["planting"].get<bool>()) {
        ++plantings;
      } else {
        ++litterRewards;
      }
    } else if (type == "hud") {
      const double score = message["score"].get<double>();
      const int bag = message["bag"].get<int>();
      EXPECT_GE(score, lastScore);
      EXPECT_GE(bag, lastBag);
      // Points rise only with a reward the host was shown.
      EXPECT_LE(score, rewarded + 1e-6);
      if (bankedExpected) {
        EXPECT_DOUBLE_EQ(message["banked"].get<double>(), *bankedExpected);
        bankedExpected.reset();
      }
      lastScore = score;
      lastBag = bag;
    }
  }
  EXPECT_EQ(checkpoints, played.stages);
  EXPECT_EQ(finishes, WholeRuns ? 1 : 0);
  EXPECT_DOUBLE_EQ(rewarded, played.score);
  if (WholeRuns) {
    EXPECT_DOUBLE_EQ(lastScore, played.score);
    EXPECT_EQ(lastBag, played.litter);
  } else {
    // Cut short, the last HUD snapshot may be a few frames older than the end.
    EXPECT_LE(lastScore, played.score);
    EXPECT_LE(lastBag, played.litter);
    EXPECT_GE(lastBag + 2, played.litter);
  }
  EXPECT_EQ(plantings, played.planted);
  EXPECT_LE(litterRewards, played.litter);
  EXPECT_GT(played.planted, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotRun, ::testing::Values(3, 7, 42));

}  // namespace
}  // namespace qor::app

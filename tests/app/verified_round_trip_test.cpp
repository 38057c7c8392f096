// The host's round trip through the tool: `qor course` makes a launch,
// `qor run --config @launch.json` plays it as a verified run, and `qor verify`
// re-runs the final replay the game sent. The re-run must end exactly where
// the game said the run ended: the replay's ticks, and the "finish" event's
// banked score, stage and win flag.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/course_command.h"
#include "app/run_command.h"
#include "app/verify_command.h"
#include "engine/core/json_record.h"
#include "support/tool_run.h"

namespace qor::app {
namespace {

using engine::Json;

// Unoptimised builds (the sanitiser runs) leave an autopiloted run early:
// playing it whole would take them minutes.
#ifdef NDEBUG
constexpr bool WholeRuns = true;
#else
constexpr bool WholeRuns = false;
#endif

enum class Ending {
  Won,
  Hazard,
  Pit,
  Left,
};

struct Trip {
  std::string name;
  int32_t seed;
  int32_t shield = 0;
  int32_t jump = 0;
  bool autopilot = false;
  std::string script;  // the player's input script; "PIT" steers to the first pit's lane
  Ending ending = Ending::Won;
};

void PrintTo(const Trip& trip, std::ostream* out) {
  *out << trip.name;
}

struct Tool {
  int status = 0;
  std::vector<Json> lines;
  std::string error;
};

Tool RunTool(testing::ToolCommand command, const std::vector<std::string>& words) {
  testing::ToolRun run = testing::RunTool(command, words);
  Tool tool{run.status, {}, std::move(run.error)};
  for (const std::string& line : run.lines)
    tool.lines.push_back(Json::parse(line));
  return tool;
}

class RoundTrip : public ::testing::TestWithParam<Trip> {
 protected:
  std::string File(const std::string& role, const std::string& text) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("qor-trip-" + GetParam().name + "-" + std::to_string(::getpid()) + "-" + role + ".json");
    std::ofstream(path) << text;
    files_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& path : files_)
      std::filesystem::remove(path);
  }

 private:
  std::vector<std::filesystem::path> files_;
};

// Key presses that take the runner from lane 2 to `lane` after the countdown.
std::string SteerTo(int32_t lane) {
  std::string script;
  for (int32_t at = 2; at != lane; at += lane > at ? 1 : -1)
    script +=
        std::to_string(3.5 + 0.1 * std::abs(at - 2)) + (lane > at ? " key right\n" : " key left\n");
  return script;
}

TEST_P(RoundTrip, TheReRunEndsWhereTheGameSaidItEnded) {
  const Trip& trip = GetParam();
  const std::string runId = "trip-" + trip.name;
  const Tool made = RunTool(RunCourse, {"--seed", std::to_string(trip.seed), "--run-id", runId});
  ASSERT_EQ(made.status, 0) << made.error;
  ASSERT_EQ(made.lines.size(), 1u);
  Json launch = made.lines[0];
  launch["shield"] = trip.shield;
  launch["jump"] = trip.jump;
  const std::string launchPath = File("launch", launch.dump());

  std::string script = trip.script;
  if (script == "PIT") {
    for (const Json& item : launch["course"]["items"]) {
      if (item["kind"] == 4) {
        script = SteerTo(item["lane"].get<int32_t>());
        break;
      }
    }
  }
  Ending ending = trip.ending;
  std::vector<std::string> words = {"--config", "@" + launchPath, "--fps", "60"};
  if (trip.autopilot) words.push_back("--autopilot");
  if (trip.autopilot && !WholeRuns) {
    script = "40 command Leave 1\n";
    ending = Ending::Left;
  }
  if (!script.empty()) {
    words.push_back("--input");
    words.push_back(File("input", script));
  }
  const Tool played = RunTool(RunRun, words);
  ASSERT_EQ(played.status, 0) << played.error;

  std::vector<Json> replays;
  std::optional<Json> finish;
  for (const Json& line : played.lines) {
    if (line["type"] == "replay") {
      EXPECT_FALSE(finish) << "a replay after the finish";
      EXPECT_EQ(line["runId"], runId);
      replays.push_back(line["replay"]);
    }
    if (line["type"] == "finish") finish = line;
  }
  ASSERT_TRUE(finish) << "the run did not end: " << played.error;
  ASSERT_FALSE(replays.empty());
  const Json& final = replays.back();

  const Tool rerun = RunTool(
      RunVerify, {"--course", launchPath, "--replay", File("replay", final.dump()), "--trace"});
  ASSERT_EQ(rerun.status, 0) << rerun.error;
  ASSERT_GE(rerun.lines.size(), 1u);
  const Json& result = rerun.lines.back();
  EXPECT_EQ(result["tick"], final["ticks"]);
  EXPECT_EQ(result["banked"].get<double>(), (*finish)["score"].get<double>());
  EXPECT_EQ(result["stage"], (*finish)["level"]);
  EXPECT_EQ(result["won"], (*finish)["win"]);

  // What ended the run, from the re-run's last contact.
  int32_t lastKind = -1;
  for (const Json& step : rerun.lines) {
    if (!step.contains("hits")) continue;
    for (const Json& id : step["hits"])
      lastKind = launch["course"]["items"][id.get<size_t>()]["kind"].get<int32_t>();
  }
  switch (ending) {
    case Ending::Won:
      EXPECT_EQ(result["won"], true) << played.error;
      EXPECT_EQ(replays.size(), 10u) << "one replay per stage completed, the last final";
      break;
    case Ending::Hazard:
      EXPECT_EQ(result["ended"], true);
      EXPECT_TRUE(lastKind == 1 || lastKind == 2 || lastKind == 5) << "kind " << lastKind;
      break;
    case Ending::Pit:
      EXPECT_EQ(result["ended"], true);
      EXPECT_EQ(lastKind, 4);
      break;
    case Ending::Left:
      EXPECT_EQ(result["ended"], false);
      EXPECT_EQ(result["won"], false);
      break;
  }
  if (trip.shield > 0 && trip.shield < 100) {
    EXPECT_EQ(result["shield"], 0) << "shields unused";
  }
  if (trip.jump > 0) {
    EXPECT_LT(result["jumps"].get<int32_t>(), trip.jump) << "no jump taken";
  }
}

INSTANTIATE_TEST_SUITE_P(Trips, RoundTrip,
                         ::testing::Values(
                             // Holding lane 2 meets the first wave's obstacle there.
                             Trip{"hazard", 7, 0, 0, false, "", Ending::Hazard},
                             // Shields to spare carry the runner through every hazard in the lane
                             // of the first pit, and into it.
                             Trip{"pit", 3, 1000, 0, false, "PIT", Ending::Pit},
                             Trip{"left", 3, 0, 0, false, "5.0 command Leave 1\n", Ending::Left},
                             Trip{"shieldsAndJumps", 42, 2, 2, false,
                                  "7.0 command Jump 1\n9.0 command Jump 1\n", Ending::Hazard}),
                         [](const ::testing::TestParamInfo<Trip>& param) {
                           return param.param.name;
                         });

// The autopilot plays and wins the courses of twenty seeds; the sanitized
// builds play the first three for 40 s and leave.
std::vector<Trip> SeedTrips() {
  std::vector<Trip> trips;
  for (int32_t seed = 1; seed <= (WholeRuns ? 20 : 3); ++seed)
    trips.push_back(Trip{"seed" + std::to_string(seed), seed, 0, 0, true, "", Ending::Won});
  return trips;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::ValuesIn(SeedTrips()),
                         [](const ::testing::TestParamInfo<Trip>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace qor::app

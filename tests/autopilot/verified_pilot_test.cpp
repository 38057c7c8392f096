// Verified runs played by the autopilot through `qor run --autopilot`: it
// must win dense courses, jump or spend a shield only where nothing else
// passes, and the replay it leaves behind must re-run to the very result the
// host was told. The planner's predictions are checked against the
// simulation directly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_command.h"
#include "autopilot/verified_planner.h"
#include "course/item_kind.h"
#include "engine/core/json_record.h"
#include "support/tool_run.h"
#include "support/verified_fixtures.h"
#include "verified/replay_rerun.h"
#include "verified/verified_run.h"
#include "verified_driver/driver_fixture.h"

namespace qor::app {
namespace {

using engine::Json;
using qor::testing::AddItem;
using qor::testing::CourseShape;
using qor::testing::EmptyCourse;
using qor::testing::LaunchText;
using qor::testing::MakeCourse;
using qor::testing::ReadReplay;

// Unoptimised builds (the sanitiser runs) play the first seconds only.
#ifdef NDEBUG
constexpr bool WholeRuns = true;
#else
constexpr bool WholeRuns = false;
#endif

struct Played {
  int status = 0;
  std::string error;
  std::optional<VerifiedReplay> finalReplay;
  std::optional<Json> finish;
  int stages = -1;  // -1: no summary line
  double score = -1;
  int litter = -1;
  int planted = -1;
  std::string lostTo;
};

// `inputPath`: an input script played along with the autopilot, or empty.
Played Play(const VerifiedCourse& course, int32_t shield, int32_t jumps, const std::string& fps,
            bool whole = WholeRuns, const std::string& inputPath = "") {
  const std::string config = LaunchText(course, shield, jumps);
  std::vector<std::string_view> args = {"--autopilot", "--config", config, "--fps", fps};
  if (!inputPath.empty()) {
    args.push_back("--input");
    args.push_back(inputPath);
  }
  if (!whole) {
    args.push_back("--seconds");
    args.push_back("12");  // past the first stage, whose end sends a replay
  }
  const qor::testing::ToolRun run = qor::testing::RunTool(RunRun, args);
  Played played;
  played.status = run.status;
  played.error = run.error;
  for (const std::string& line : run.lines) {
    const Json message = Json::parse(line);
    const std::string type = message.value("type", "");
    if (type == "replay") played.finalReplay = ReadReplay(line).replay;
    if (type == "finish") played.finish = message;
  }
  if (const auto summary = qor::testing::ReadAutopilotSummary(run.error)) {
    played.stages = summary->stages;
    played.score = summary->score;
    played.litter = summary->litter;
    played.planted = summary->planted;
    played.lostTo = summary->lostTo;
  }
  return played;
}

// What re-running the sent replay on a fresh simulation gives.
struct Rerun {
  VerifiedState state;
  int litter = 0;
  int planted = 0;
  int jumpsAsked = 0;
};

Rerun RerunOf(const VerifiedCourse& course, int32_t shield, int32_t jumps,
              const VerifiedReplay& replay) {
  VerifiedRun run(std::make_shared<VerifiedCourse>(course), shield, jumps);
  Rerun result;
  RerunReplay(run, replay, [&](const VerifiedRun& r, const std::vector<int32_t>& hits) {
    for (const int32_t id : hits) {
      const int32_t kind = r.Course().items.at(static_cast<size_t>(id)).kind;
      if (kind == static_cast<int32_t>(Kind::Litter)) ++result.litter;
      if (kind == static_cast<int32_t>(Kind::Pit) && !r.State().ended) ++result.planted;
    }
  });
  for (const VerifiedInput& input : replay.inputs)
    result.jumpsAsked += input.jump ? 1 : 0;
  result.state = run.State();
  return result;
}

// A won run: the host heard a winning finish, and the replay re-runs to it.
void ExpectWonAndReplayed(const VerifiedCourse& course, int32_t shield, int32_t jumps,
                          const Played& played, bool whole, Rerun* rerunOut = nullptr) {
  ASSERT_EQ(played.status, 0) << played.error;
  ASSERT_GE(played.stages, 0) << "no summary line in: " << played.error;
  ASSERT_TRUE(played.finalReplay) << "no replay sent";
  const Rerun rerun = RerunOf(course, shield, jumps, *played.finalReplay);
  EXPECT_EQ(rerun.state.tick, played.finalReplay->ticks);
  if (whole) {
    EXPECT_EQ(played.stages, rerun.state.completed);
    EXPECT_EQ(played.score, rerun.state.score);
    EXPECT_EQ(played.litter, rerun.litter);
    EXPECT_EQ(played.planted, rerun.planted);
    ASSERT_TRUE(played.finish) << "no finish event; " << played.error;
    EXPECT_TRUE((*played.finish)["win"].get<bool>()) << played.error;
    EXPECT_DOUBLE_EQ((*played.finish)["score"].get<double>(), rerun.state.banked);
    EXPECT_TRUE(rerun.state.ended);
    EXPECT_EQ(rerun.state.completed, 10);
    EXPECT_EQ(played.stages, 10);
    EXPECT_EQ(played.lostTo, "");
  } else {
    // Cut short, the last replay sent is the first stage's, and the run
    // played on alive after it.
    EXPECT_EQ(rerun.state.completed, 1);
    EXPECT_FALSE(rerun.state.ended) << played.error;
    EXPECT_GE(played.stages, 1);
    EXPECT_GE(played.score, rerun.state.score);
    EXPECT_GE(played.litter, rerun.litter);
    EXPECT_EQ(played.lostTo, "");
  }
  if (rerunOut) *rerunOut = rerun;
}

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

// Cases print as their names.
template <class Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& tested, std::ostream* out) {
  *out << tested.name;
}

struct CourseCase {
  const char* name;
  CourseShape shape;
  int32_t shield = 0;
  int32_t jumps = 0;
  const char* fps = "60";
};

class VerifiedPilotCourse : public ::testing::TestWithParam<CourseCase> {};

TEST_P(VerifiedPilotCourse, WinsAndTheReplayReRunsToTheReportedResult) {
  const CourseCase& c = GetParam();
  const VerifiedCourse course = MakeCourse(c.shape);
  const Played played = Play(course, c.shield, c.jumps, c.fps);
  Rerun rerun;
  ExpectWonAndReplayed(course, c.shield, c.jumps, played, WholeRuns, &rerun);
  // Nothing forces a shield or a jump on these courses.
  EXPECT_EQ(rerun.state.shield, c.shield);
  EXPECT_EQ(rerun.jumpsAsked, 0);
  if (WholeRuns) {
    EXPECT_GT(rerun.planted, 0);
    EXPECT_GT(rerun.litter, 0);
  }
}

CourseShape Shape(int32_t seed, int32_t spacing, int32_t gapTicks, int32_t gardenEvery) {
  CourseShape shape;
  shape.seed = seed;
  shape.itemSpacing = spacing;
  shape.hazardGapTicks = gapTicks;
  shape.gardenEvery = gardenEvery;
  return shape;
}

INSTANTIATE_TEST_SUITE_P(
    Courses, VerifiedPilotCourse,
    ::testing::Values(CourseCase{"Plain", Shape(1, 3000, 45, 7)},
                      CourseCase{"Dense", Shape(2, 1000, 30, 4)},
                      CourseCase{"TightRows", Shape(3, 1500, 24, 3)},
                      CourseCase{"ShieldsAndJumps", Shape(4, 1000, 30, 5), 2, 2},
                      CourseCase{"TwoStepFrames", Shape(5, 1000, 30, 4), 0, 0, "20"},
                      CourseCase{"HighFrameRate", Shape(6, 1500, 30, 4), 0, 0, "144"},
                      CourseCase{"OddFrameRate", Shape(7, 1500, 36, 4), 1, 1, "47"}),
    CaseName<CourseCase>);

// Keys pressed by someone else and a pause in the middle of the run take the
// world off the plan; the pilot notices and plans again from where it is.
TEST(VerifiedPilotInterrupted, PlansAgainWhenOtherInputMovesTheRunner) {
  const std::string script =
      "4.0 key left\n4.3 key left\n5.0 key right\n6.0 command Pause 1\n6.5 command Pause 0\n"
      "7.2 key right\n7.25 key right\n";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("qor_verified_pilot_input_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream file(path);
    file << script;
  }
  const VerifiedCourse course = MakeCourse(Shape(8, 1000, 30, 4));
  const Played played = Play(course, 0, 0, "60", WholeRuns, path.string());
  std::filesystem::remove(path);
  ExpectWonAndReplayed(course, 0, 0, played, WholeRuns);
}

// Rows of rocks across all four lanes, wide enough to leave no gap between
// them: only a jump, or a shield, passes. A step at the fastest stages runs
// further than a row's contact window is long, so there a wall is made of
// rows one window apart.
VerifiedCourse WallCourse(int32_t z, int32_t stage, int32_t rows = 1) {
  VerifiedCourse course = EmptyCourse(20000);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t lane = 0; lane < 4; ++lane)
      AddItem(course, Kind::Rock, lane, z + 900 * row, stage).radius = 1100;
  }
  AddItem(course, Kind::Litter, 1, z + 4000, stage);
  return course;
}

struct WallCase {
  const char* name;
  int32_t z;
  int32_t stage;
  int32_t shield;
  int32_t jumps;
  int32_t rows = 1;
};

class VerifiedPilotWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(VerifiedPilotWall, PassesOnTheOneResourceThatDoesAndKeepsTheOther) {
  const WallCase& c = GetParam();
  const VerifiedCourse course = WallCourse(c.z, c.stage, c.rows);
  const Played played = Play(course, c.shield, c.jumps, "60", true);
  Rerun rerun;
  ExpectWonAndReplayed(course, c.shield, c.jumps, played, true, &rerun);
  ASSERT_TRUE(rerun.state.ended);
  EXPECT_EQ(rerun.state.completed, 10);
  if (c.shield > 0) {
    // Surviving on a shield needs no jump: the jump is kept.
    EXPECT_EQ(rerun.state.shield, c.shield - 1);
    EXPECT_EQ(rerun.state.jumps, c.jumps);
    EXPECT_EQ(rerun.jumpsAsked, 0);
  } else {
    // One jump, asked for once, clears the wall.
    EXPECT_EQ(rerun.state.jumps, c.jumps - 1);
    EXPECT_EQ(rerun.jumpsAsked, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, VerifiedPilotWall,
                         ::testing::Values(WallCase{"JumpAtStageOne", 12000, 1, 0, 1},
                                           WallCase{"JumpAtStageEight", 150000, 8, 0, 1},
                                           WallCase{"JumpAtStageTen", 190000, 10, 0, 2, 3},
                                           WallCase{"ShieldBeforeJump", 30000, 2, 1, 1},
                                           WallCase{"ShieldWithoutJumps", 12000, 1, 1, 0}),
                         CaseName<WallCase>);

TEST(VerifiedPilotLoss, ALostRunNamesWhatEndedIt) {
  const VerifiedCourse course = WallCourse(12000, 1);
  const Played played = Play(course, 0, 0, "60", true);
  ASSERT_EQ(played.status, 0) << played.error;
  ASSERT_TRUE(played.finish);
  EXPECT_FALSE((*played.finish)["win"].get<bool>());
  EXPECT_EQ(played.stages, 0);
  EXPECT_EQ(played.score, 0);
  EXPECT_NE(played.lostTo.find("a rock in stage 1"), std::string::npos) << played.error;
  ASSERT_TRUE(played.finalReplay);
  const Rerun rerun = RerunOf(course, 0, 0, *played.finalReplay);
  EXPECT_TRUE(rerun.state.ended);
  EXPECT_EQ(rerun.state.completed, 0);
}

// The plan's frames must be exactly what the simulation does when fed the
// way the frame driver feeds it: the frame's lane for each of its steps, and
// the jump in the first step after it was asked for.
struct FrameCase {
  const char* name;
  float dt;
  float accumulator;
};

class VerifiedPlannerFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(VerifiedPlannerFrames, PredictsTheSimulationStepForStep) {
  const FrameCase& c = GetParam();
  const auto course = std::make_shared<VerifiedCourse>(MakeCourse(Shape(9, 1000, 30, 3)));
  VerifiedRun world(course, 0, 1);
  VerifiedPlanner planner(c.dt);
  float accumulator = c.accumulator;
  int32_t target = 2;
  constexpr float StepSeconds = 1.0f / 30;
  bool followed = false;
  int32_t stepsSeen = 0;
  while (world.State().tick < 400 && !world.State().ended) {
    const std::vector<PlannedFrame>& plan = planner.Plan(world, target, accumulator, followed);
    ASSERT_FALSE(plan.empty());
    const size_t frames = planner.FirstBlockFrames();
    ASSERT_GE(frames, 1u);
    bool jump = false;
    for (size_t f = 0; f < frames; ++f) {
      const PlannedFrame& frame = plan[f];
      ASSERT_LE(std::abs(frame.lane - target), 1) << "one key press per frame";
      target = frame.lane;
      jump = jump || frame.jump;
      accumulator += c.dt;
      int32_t steps = 0;
      while (accumulator >= StepSeconds && !world.State().ended) {
        accumulator -= StepSeconds;
        world.Step(target, jump);
        jump = false;
        ++steps;
      }
      if (!world.State().ended) {
        ASSERT_EQ(steps, frame.steps) << "frame " << f;
      }
      ASSERT_EQ(world.State(), frame.after)
          << "frame " << f << " of the plan at tick " << world.State().tick;
      stepsSeen += steps;
    }
    followed = true;
  }
  EXPECT_GE(stepsSeen, 300);
  EXPECT_FALSE(world.State().ended && world.State().completed < 10)
      << "lost at tick " << world.State().tick;
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, VerifiedPlannerFrames,
                         ::testing::Values(FrameCase{"Sixty", 1.0f / 60, 0},
                                           FrameCase{"Thirty", 1.0f / 30, 0.01f},
                                           FrameCase{"Capped", 0.05f, 0.02f},
                                           FrameCase{"Uneven", 0.0217f, 0}),
                         CaseName<FrameCase>);

}  // namespace
}  // namespace qor::app

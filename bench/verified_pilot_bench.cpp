// A whole verified run played by the autopilot at 60 frames per second, on
// about 3000 steps of a dense course and on a host's real ten-stage course
// (`qor course --seed 7`, some 11,400 steps): through `qor run --autopilot`,
// the world's frames and the planner's look-ahead on copies of the
// simulation together (goal: at most 0.3 s a run), and then frame by frame
// as the command plays it, with the planner's share of the time, its plans
// by kind and its allocations frame by frame (the first plans' working
// storage included), and the allocations of the world's own frames. Nothing
// draws the command's scene, so its frames make no picture; the host
// course's run in a drawn scene, poses and all, is there to compare.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_command.h"
#include "autopilot/autopilot.h"
#include "engine/core/log.h"
#include "frame_allocations.h"
#include "host_course/host_course.h"
#include "piloted_run.h"
#include "support/verified_fixtures.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

std::string DenseLaunchText() {
  testing::CourseShape shape;
  shape.seed = 11;
  shape.stageLength = 200000;
  shape.lastStageLength = 200000;
  shape.itemSpacing = 1000;
  shape.hazardGapTicks = 30;
  shape.gardenEvery = 4;
  engine::Json launch;
  launch["runId"] = "bench";
  launch["shield"] = 0;
  launch["jump"] = 0;
  launch["course"] = ToJson(testing::MakeCourse(shape));
  return launch.dump();
}

std::string HostLaunchText() {
  return host_course::HostLaunch(host_course::BuildHostCourse(7), "bench").dump();
}

using LaunchOf = std::string (*)();

benchmark::Counter PerRun(double value) {
  return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

void VerifiedAutopilotRun(benchmark::State& state, LaunchOf launch) {
  const std::string config = launch();
  const std::vector<std::string_view> args = {"--autopilot", "--config", config, "--fps", "60"};
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  int64_t won = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    app::RunRun(args, out, err);
    won += err.str().find("stages 10,") != std::string::npos ? 1 : 0;
    // The final replay comes last and carries the steps taken.
    const std::string sent = out.str();
    const size_t ticks = sent.rfind("\"ticks\":");
    if (ticks != std::string::npos) steps += std::stoll(sent.substr(ticks + 8));
  }
  state.counters["won"] = PerRun(static_cast<double>(won));
  state.counters["steps"] = PerRun(static_cast<double>(steps));
}
BENCHMARK_CAPTURE(VerifiedAutopilotRun, dense, &DenseLaunchText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(VerifiedAutopilotRun, host_seed7, &HostLaunchText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void VerifiedAutopilotPlanning(benchmark::State& state, LaunchOf launch, bool drawn) {
  const std::string config = launch();
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  double wallSeconds = 0;
  double planningSeconds = 0;
  int64_t won = 0;
  int64_t searches = 0;
  int64_t continuations = 0;
  bench::FrameAllocations planning;
  bench::FrameAllocations world;
  for (auto _ : state) {
    const auto read = [&](const Autopilot& pilot) {
      if (const VerifiedPilot* verified = pilot.Verified()) {
        searches += verified->Searches();
        continuations += verified->Continuations();
      }
    };
    const bench::PilotedRun run = bench::PlayPiloted(config, planning, read, &world, drawn);
    wallSeconds += run.wallSeconds;
    planningSeconds += run.planningSeconds;
    won += run.won ? 1 : 0;
  }
  state.counters["planner_ms"] = PerRun(planningSeconds * 1000);
  state.counters["planner_share"] = planningSeconds / wallSeconds;
  state.counters["won"] = PerRun(static_cast<double>(won));
  state.counters["searches"] = PerRun(static_cast<double>(searches));
  state.counters["carried_on"] = PerRun(static_cast<double>(continuations));
  planning.Report(state, "planner_");
  world.Report(state, "world_");  // the verified world's own frames, the goal being none
}
BENCHMARK_CAPTURE(VerifiedAutopilotPlanning, dense, &DenseLaunchText, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(VerifiedAutopilotPlanning, host_seed7, &HostLaunchText, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(VerifiedAutopilotPlanning, host_seed7_drawn, &HostLaunchText, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

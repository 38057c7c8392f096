// A whole verified run played by the autopilot through `qor run --autopilot`
// at 60 frames per second: the world's frames and the planner's look-ahead on
// copies of the simulation, about 3000 steps of a dense course. Goal: a few
// seconds per run at most; the counters give the steps and plans per run.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_command.h"
#include "engine/core/log.h"
#include "support/verified_fixtures.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

std::string LaunchText() {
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

void VerifiedAutopilotRun(benchmark::State& state) {
  const std::string config = LaunchText();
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
  state.counters["won"] =
      benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(VerifiedAutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

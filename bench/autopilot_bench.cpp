// A whole ordinary run of seed 7 played by the autopilot at 60 frames a
// second, as `qor run --autopilot` plays it. Goal: at least 300 times real
// time. The counters give the run's speed against real time, the planner's
// share of it, its plans by kind, and the planner's allocations frame by
// frame (the first frames' working storage included).

#include <benchmark/benchmark.h>

#include "autopilot/autopilot.h"
#include "engine/core/log.h"
#include "frame_allocations.h"
#include "piloted_run.h"

namespace qor {
namespace {

void OrdinaryAutopilotRun(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  double gameSeconds = 0;
  double wallSeconds = 0;
  double planningSeconds = 0;
  int64_t won = 0;
  int64_t searches = 0;
  int64_t continuations = 0;
  bench::FrameAllocations planning;
  for (auto _ : state) {
    const bench::PilotedRun run =
        bench::PlayPiloted(R"({"seed":7})", planning, [&](const Autopilot& pilot) {
          searches += pilot.Searches();
          continuations += pilot.Continuations();
        });
    wallSeconds += run.wallSeconds;
    planningSeconds += run.planningSeconds;
    gameSeconds += static_cast<double>(run.frames) * bench::PilotedRun::Dt;
    won += run.won ? 1 : 0;
  }
  const auto perRun = [&](double value) {
    return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
  };
  state.counters["x_real_time"] = gameSeconds / wallSeconds;
  state.counters["planner_share"] = planningSeconds / wallSeconds;
  state.counters["won"] = perRun(static_cast<double>(won));
  state.counters["searches"] = perRun(static_cast<double>(searches));
  state.counters["carried_on"] = perRun(static_cast<double>(continuations));
  planning.Report(state, "planner_");
}
BENCHMARK(OrdinaryAutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

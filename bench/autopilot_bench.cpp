// A whole ordinary run of seed 7 played by the autopilot at 60 frames a
// second, as `qor run --autopilot` plays it. Goal: at least 300 times real
// time. The counters give the run's speed against real time, the planner's
// share of it, its plans by kind, and the planner's allocations frame by
// frame (the first frames' working storage included).

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/run_scene.h"
#include "autopilot/autopilot.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "frame_allocations.h"
#include "host/capture_bridge.h"

namespace qor {
namespace {

using Clock = std::chrono::steady_clock;

void OrdinaryAutopilotRun(benchmark::State& state) {
  constexpr float Dt = 1.0f / 60;
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  double gameSeconds = 0;
  double wallSeconds = 0;
  double planningSeconds = 0;
  int64_t won = 0;
  int64_t searches = 0;
  int64_t continuations = 0;
  bench::FrameAllocations planning;
  for (auto _ : state) {
    host::CaptureBridge host(R"({"seed":7})");
    host::ScopedBridge installed(host);
    const Clock::time_point start = Clock::now();
    app::RunScene run(1080, 2400);
    engine::InputState& input = engine::GlobalInput();
    input = engine::InputState();
    Autopilot pilot(Dt);
    int64_t frames = 0;
    while (!run.Ended() && frames < 60 * 60 * 30) {
      input.BeginFrame();
      const Clock::time_point planStart = Clock::now();
      planning.Begin();
      pilot.Step(run.World());
      planning.End();
      planningSeconds += std::chrono::duration<double>(Clock::now() - planStart).count();
      run.Scene().RunFrame(Dt);
      pilot.Observe(run.World());
      ++frames;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    gameSeconds += static_cast<double>(frames) * Dt;
    won += run.World().run->Won() ? 1 : 0;
    searches += pilot.Searches();
    continuations += pilot.Continuations();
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

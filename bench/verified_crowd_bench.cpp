// A verified course with a crowd of items at one distance: they spawn
// together, pass the runner together and leave together. 400 frames at 60
// frames a second from the end of the countdown, which spans all three.
// Goal: the cost follows the items in view, so twice the crowd costs about
// twice as much (no step that is quadratic in the items leaving at once).

#include <benchmark/benchmark.h>

#include <memory>

#include "session/run_scene.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"
#include "support/verified_fixtures.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

std::string CrowdLaunch(int32_t crowd) {
  VerifiedCourse course;
  course.version = 1;
  for (int32_t stage = 1; stage <= 10; ++stage)
    course.ends.push_back(stage * 1'000'000);
  for (int32_t i = 0; i < crowd; ++i) {
    // Litter in lane 0, out of the runner's reach in lane 2.
    course.items.push_back(VerifiedItem{i, 0, 0, 30000, 1, 430, 0, 0});
  }
  engine::Json launch;
  launch["runId"] = "bench";
  launch["course"] = ToJson(course);
  return launch.dump();
}

void VerifiedCrowdPassing(benchmark::State& state) {
  const std::string launch = CrowdLaunch(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    host::CaptureBridge host(launch);
    host::ScopedBridge installed(host);
    engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
    app::RunScene run(1080, 2400);
    run.Scene().RunFrame(1.0f / 60);
    while (run.World().flow.transition > 0)
      run.Scene().RunFrame(0.05f);
    state.ResumeTiming();
    for (int frame = 0; frame < 400; ++frame) {
      host.Clear();
      run.Scene().RunFrame(1.0f / 60);
    }
  }  // the scene's teardown is timed too
}
BENCHMARK(VerifiedCrowdPassing)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

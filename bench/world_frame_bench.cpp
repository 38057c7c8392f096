// A running frame of the runner world in the default scene, past the
// countdown, at the speeds of stages 1, 5 and 10, with the road, waves,
// litter and contacts all live. Budget: well under 1 ms
// of game logic per frame, and no heap allocation in a steady frame beyond
// what spawning creates.

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_counter.h"
#include "app/run_scene.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"

namespace qor {
namespace {

// A run of seed 7 on a 1080 x 2400 screen, started and running in `stage`.
struct RunningWorld {
  explicit RunningWorld(int32_t stage)
      : host(R"({"seed":7})"),
        installed(host),
        silence([](engine::LogLevel, std::string_view) {}),
        run(1080, 2400) {
    run.Scene().RunFrame(1.0f / 60);
    RunnerWorld& world = run.World();
    if (stage > 1) {
      for (int32_t s = 1; s < stage; ++s)
        world.run->CompleteStage();
      world.BeginStage();
    }
    while (world.transition > 0)
      run.Scene().RunFrame(0.05f);
  }
  host::CaptureBridge host;
  host::ScopedBridge installed;
  engine::ScopedLogSink silence;
  app::RunScene run;
};

void RunningFrame(benchmark::State& state) {
  RunningWorld running(static_cast<int32_t>(state.range(0)));
  engine::Scene& scene = running.run.Scene();
  uint64_t allocations = 0;
  int64_t frames = 0;
  RunnerWorld& world = running.run.World();
  for (auto _ : state) {
    // Shields and a sapling in hand keep the run going through every contact.
    world.run->Configure(1000, 3, 3);
    world.run->CollectSapling();
    running.host.Clear();
    const uint64_t before = bench::AllocationCount();
    scene.RunFrame(1.0f / 60);
    allocations += bench::AllocationCount() - before;
    ++frames;
    if (running.run.Ended()) state.SkipWithError("the run ended during the benchmark");
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["nodes"] = static_cast<double>(scene.NodeCount());
}
BENCHMARK(RunningFrame)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

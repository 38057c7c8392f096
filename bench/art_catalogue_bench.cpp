// Building the default scene with its catalogue: the art set is made once
// for the process, after which a scene and its catalogue take a few
// milliseconds at most. Also the first build, and copying the runner.

#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_counter.h"
#include "art/art_set.h"
#include "art/default_scene.h"
#include "engine/scene/scene.h"

namespace {

using qor::art::BuildDefaultScene;
using qor::art::SharedArtSet;

// The one-off cost of generating every template, clip and sound.
void BM_FirstArtSetBuild(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(&SharedArtSet());
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["first_build_ms"] = spent.count() * 1000.0;
  }
}
BENCHMARK(BM_FirstArtSetBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildDefaultScene(benchmark::State& state) {
  SharedArtSet();
  uint64_t allocations = 0;
  for (auto _ : state) {
    qor::engine::Scene scene;
    const uint64_t before = qor::bench::AllocationCount();
    const qor::art::DefaultScene built = BuildDefaultScene(scene);
    allocations += qor::bench::AllocationCount() - before;
    benchmark::DoNotOptimize(built.art);
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildDefaultScene)->Unit(benchmark::kMicrosecond);

// What start-up pays to put the runner model in the world.
void BM_InstantiateRunner(benchmark::State& state) {
  qor::engine::Scene scene;
  const qor::art::DefaultScene built = BuildDefaultScene(scene);
  for (auto _ : state) {
    qor::engine::Node& runner = scene.Instantiate(*built.art->runner);
    benchmark::DoNotOptimize(&runner);
    runner.Destroy();
    scene.FlushDestroyed();
  }
}
BENCHMARK(BM_InstantiateRunner)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Start-up to "ready", as `qor run --frames 1` pays it: the process's first
// run builds the art set (models, clips, materials; sounds are only
// described, and synthesised when first listened to), the default scene and
// the runner world, whose first frame sends "ready". Budget: 20 ms. Later
// starts in the same process reuse the art set.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/run_scene.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"

namespace qor {
namespace {

bool StartToReady() {
  host::CaptureBridge host(R"({"seed":7})");
  host::ScopedBridge installed(host);
  app::RunScene run(1080, 2400);
  run.Scene().RunFrame(1.0f / 60);
  for (const std::string& event : host.Events()) {
    if (event.find(R"("type":"ready")") != std::string::npos) return true;
  }
  return false;
}

void BM_FirstStartToReady(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!StartToReady()) state.SkipWithError("no ready message");
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["first_start_ms"] = spent.count() * 1000.0;
  }
}
BENCHMARK(BM_FirstStartToReady)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LaterStartToReady(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    if (!StartToReady()) state.SkipWithError("no ready message");
  }
}
BENCHMARK(BM_LaterStartToReady)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

// Start-up to "ready", as `qor run --frames 1` pays it: the process's first
// run builds the art set (models, clips, materials; sounds are only
// described, and synthesised when first listened to), the default scene and
// the runner world, whose first frame sends "ready". Budget: 20 ms, not
// counting the run's teardown (reported beside it). Later starts in the same
// process reuse the art set; they are timed with their teardown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "session/run_scene.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"

namespace qor {
namespace {

// A run started up to its first frame, kept so that its teardown, which
// comes only when the run is over, is not part of the start.
struct StartedRun {
  StartedRun() : host(R"({"seed":7})"), installed(host), run(1080, 2400) {
    run.Scene().RunFrame(1.0f / 60);
  }
  bool Ready() const {
    for (const std::string& event : host.Events()) {
      if (event.find(R"("type":"ready")") != std::string::npos) return true;
    }
    return false;
  }
  host::CaptureBridge host;
  host::ScopedBridge installed;
  app::RunScene run;
};

bool StartToReady() { return StartedRun().Ready(); }

void BM_FirstStartToReady(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  // Only the process's first start builds the art set; a repetition of
  // this case would time a later start under the first's name.
  static bool firstDone = false;
  if (firstDone) {
    state.SkipWithError("a repetition is no first start: time the first in a process of its own");
    for (auto _ : state) {
    }
    return;
  }
  firstDone = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto started = std::make_unique<StartedRun>();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (!started->Ready()) state.SkipWithError("no ready message");
    started.reset();
    const std::chrono::duration<double> whole = std::chrono::steady_clock::now() - start;
    state.counters["first_start_ms"] = spent.count() * 1000.0;
    state.counters["with_teardown_ms"] = whole.count() * 1000.0;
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

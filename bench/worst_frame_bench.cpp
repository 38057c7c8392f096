// The worst frames of game logic: an ordinary run of seed 7 reaching stage 10
// (the fastest stage with the densest waves, so the most items alive), timed
// frame by frame from one second before the change from stage 9 to stage 10
// for 20 seconds, with a burst in every slot of the pool at all times. Each
// iteration is one frame, timed in the processor time of its thread; the
// counters give the 50th and 99th percentiles and the slowest frame. Goal:
// the 99th percentile under 1 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/core/log.h"
#include "host/capture_bridge.h"
#include "session/run_scene.h"
#include "tests/support/runner_world_peer.h"

namespace qor {
namespace {

constexpr float FrameTime = 1.0f / 60;
constexpr int TimedFrames = 20 * 60;
constexpr int BurstEvery = 30;  // frames; a burst lives longer than that

// Shields and a sapling in hand carry the run through every contact.
void KeepRunning(RunnerWorld& world) {
  world.rig.run->Configure(1000, 3, 3);
  world.rig.run->CollectSapling();
}

// Fills every idle slot of the burst pool at the runner.
void BurstEverySlot(RunnerWorld& world) {
  for (int32_t slot = 0; slot < TrackPools::EffectCount; ++slot) {
    RunnerWorldPeer(world).Burst(world.rig.runner->Position(), engine::Color{1, 0.8f, 0.2f, 1}, 24);
  }
}

// Seconds of processor time this thread has used: a frame's cost without the
// time other processes took the processor away from it.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
  return samples[index];
}

void WorstFrames(benchmark::State& state) {
  host::CaptureBridge host(R"({"seed":7})");
  host::ScopedBridge installed(host);
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  app::RunScene run(1080, 2400);
  engine::Scene& scene = run.Scene();
  RunnerWorld& world = run.World();
  scene.RunFrame(FrameTime);
  for (int32_t stage = 1; stage < 9; ++stage)
    world.rig.run->CompleteStage();
  RunnerWorldPeer(world).BeginStage();
  // Untimed: the countdown, then stage 9 up to a second before its end.
  while (world.flow.transition > 0 || world.motion.travel < world.track.stageEnd - StagePlan::For(9).speed) {
    KeepRunning(world);
    host.Clear();
    scene.RunFrame(FrameTime);
  }

  std::vector<double> micros;
  micros.reserve(TimedFrames);
  size_t mostItems = 0;
  int frame = 0;
  for (auto _ : state) {
    KeepRunning(world);
    if (frame % BurstEvery == 0) BurstEverySlot(world);
    host.Clear();
    const double start = ThreadSeconds();
    scene.RunFrame(FrameTime);
    const double took = ThreadSeconds() - start;
    state.SetIterationTime(took);
    micros.push_back(took * 1e6);
    mostItems = std::max(mostItems, world.track.items.size());
    ++frame;
  }
  if (world.rig.run->Stage() != 10) state.SkipWithError("the run did not reach stage 10");
  if (run.Ended()) state.SkipWithError("the run ended during the benchmark");
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = Percentile(micros, 1.0);
  state.counters["most_items"] = static_cast<double>(mostItems);
  state.counters["nodes"] = static_cast<double>(scene.NodeCount());
}
BENCHMARK(WorstFrames)->UseManualTime()->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

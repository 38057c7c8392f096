// A running frame of the runner world in the default scene, past the
// countdown, at the speeds of stages 1, 5 and 10, with the road, waves,
// litter and contacts all live. Budget: well under 1 ms
// of game logic per frame, and no heap allocation in a steady frame beyond
// what spawning creates.

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "allocation_counter.h"
#include "autopilot/autopilot.h"
#include "discarding_host.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "frame_allocations.h"
#include "session/run_scene.h"
#include "tests/support/runner_world_peer.h"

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
        world.rig.run->CompleteStage();
      RunnerWorldPeer(world).BeginStage();
    }
    while (world.flow.transition > 0)
      run.Scene().RunFrame(0.05f);
  }
  bench::DiscardingHost host;  // what is counted is the game's, not a host's copies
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
    world.rig.run->Configure(1000, 3, 3);
    world.rig.run->CollectSapling();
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

// Plays a run of `seed` at 60 frames a second after start-up, the autopilot
// steering for the first `pilotedFrames` frames and nobody after, until the
// run ends, and then `afterFrames` frames more; counts the allocations of
// the world's frames into `frames` (not the autopilot's planning) and their
// number and time into `played` and `seconds`.
void PlayCountingFrames(int64_t seed, int64_t pilotedFrames, int64_t afterFrames,
                        bench::FrameAllocations& frames, int64_t& played, double& seconds) {
  constexpr float Dt = 1.0f / 60;
  constexpr int64_t MaxFrames = 60 * 60 * 30;
  bench::DiscardingHost host(R"({"seed":)" + std::to_string(seed) + "}");
  host::ScopedBridge installed(host);
  app::RunScene run(1080, 2400);
  engine::InputState& input = engine::GlobalInput();
  input = engine::InputState();
  Autopilot pilot(Dt);
  run.Scene().RunFrame(Dt);  // start-up
  const auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    frames.Begin();
    run.Scene().RunFrame(Dt);
    frames.End();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (int64_t at = 0; !run.Ended() && at < MaxFrames; ++at) {
    input.BeginFrame();
    const bool piloted = at < pilotedFrames;
    if (piloted) pilot.Step(run.World());
    frame();
    if (piloted) pilot.Observe(run.World());
    ++played;
  }
  for (int64_t at = 0; at < afterFrames; ++at) frame();
}

// Every frame of a whole run of a seed (7, and a few others for the draws
// of other roads) after start-up, played by the autopilot: the spawn
// frames, HUD frames and stage ends included. Budget: no frame allocates.
void WholeRunFrames(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  bench::FrameAllocations frames;
  int64_t played = 0;
  double seconds = 0;
  for (auto _ : state) {
    PlayCountingFrames(state.range(0), std::numeric_limits<int64_t>::max(), 0, frames, played,
                       seconds);
  }
  state.counters["frames"] = static_cast<double>(played);
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(played > 0 ? played : 1);
  frames.Report(state);
}
BENCHMARK(WholeRunFrames)
    ->Arg(7)
    ->Arg(1)
    ->Arg(3)
    ->Arg(42)
    ->Arg(1234)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every frame of a run the autopilot plays for its first 40 seconds and then
// lets go, after start-up: the runner keeps to its lane until a hazard ends
// the run with litter in the bag, and the frames of the loss (the bag's
// spilled litter, the last messages) follow, with six seconds more for the
// spilled litter to go. Budget: no frame allocates.
void LostRunFrames(benchmark::State& state) {
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  bench::FrameAllocations frames;
  int64_t played = 0;
  double seconds = 0;
  for (auto _ : state) PlayCountingFrames(state.range(0), 40 * 60, 6 * 60, frames, played, seconds);
  state.counters["frames"] = static_cast<double>(played);
  frames.Report(state);
}
BENCHMARK(LostRunFrames)->Arg(7)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

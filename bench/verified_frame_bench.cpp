// A running frame of a verified run in the default scene, past the countdown,
// on a course of litter rows and hazard rows: the simulation's one or two
// steps, the replay recording, spawning from the course and the placement of
// the rendered world between the last two states. Goal: in the range of an
// ordinary running frame (qor_world_bench).

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_counter.h"
#include "discarding_host.h"
#include "session/run_scene.h"
#include "engine/core/log.h"
#include "frame_allocations.h"
#include "support/verified_fixtures.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

std::string LaunchText() {
  testing::CourseShape shape;
  shape.seed = 7;
  shape.stageLength = 1'000'000;  // long enough that the run never ends here
  shape.lastStageLength = 1'000'000;
  engine::Json launch;
  launch["runId"] = "bench";
  launch["shield"] = 1'000'000;  // every hazard absorbed
  launch["jump"] = 0;
  launch["course"] = ToJson(testing::MakeCourse(shape));
  return launch.dump();
}

struct VerifiedWorld {
  VerifiedWorld()
      : host(LaunchText()),
        installed(host),
        silence([](engine::LogLevel, std::string_view) {}),
        run(1080, 2400) {
    run.Scene().RunFrame(1.0f / 60);
    RunnerWorld& world = run.World();
    while (world.flow.transition > 0)
      run.Scene().RunFrame(0.05f);
  }
  bench::DiscardingHost host;  // keeps no message: what allocates is the game's
  host::ScopedBridge installed;
  engine::ScopedLogSink silence;
  app::RunScene run;
};

void VerifiedRunningFrame(benchmark::State& state) {
  VerifiedWorld running;
  engine::Scene& scene = running.run.Scene();
  const auto dt = static_cast<float>(state.range(0)) / 1000.0f;
  bench::FrameAllocations each;
  for (auto _ : state) {
    each.Begin();
    scene.RunFrame(dt);
    each.End();
    if (running.run.Ended()) state.SkipWithError("the run ended during the benchmark");
  }
  each.Report(state);  // the mean, the worst frame and the share of frames that allocate
  state.counters["ticks"] = static_cast<double>(running.run.World().verified.sim->State().tick);
}
// Frame times in milliseconds: 60 fps (about one step in two frames) and the
// 0.05 s cap (one or two steps a frame).
BENCHMARK(VerifiedRunningFrame)->Arg(16)->Arg(50)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

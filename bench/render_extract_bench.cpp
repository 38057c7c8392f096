// The renderer's extract step over real frames of a running world at
// stages 1 and 10: reading the scene into a draw list, culling, sorting and
// merging, after each frame of the game. Budget: under 0.3 ms a frame, at most 150 draw calls at stage 10,
// and no heap allocation once the draw list has grown to its size.

#include <benchmark/benchmark.h>

#include "frame_allocations.h"
#include "render/extract.h"
#include "staged_run.h"

namespace qor {
namespace {

void ExtractFrame(benchmark::State& state) {
  testing::StagedRun staged(static_cast<int>(state.range(0)), 2.0f);
  render::Extractor extractor;
  render::DrawList list;
  // The lists (and their sorting scratch, swapped with them) grow to their size.
  extractor.Extract(staged.Scene(), list);
  extractor.Extract(staged.Scene(), list);
  bench::FrameAllocations extracts;
  RunnerWorld& world = staged.World();
  for (auto _ : state) {
    // A real frame between extractions, untimed, so that what moved must be
    // placed again (the world matrices are the extraction's to bring up to date).
    state.PauseTiming();
    world.rig.run->Configure(1000, 3, 3);  // shields keep the run going through every contact
    staged.Scene().RunFrame(1.0f / 60);
    state.ResumeTiming();
    extracts.Begin();
    extractor.Extract(staged.Scene(), list);
    extracts.End();
    benchmark::DoNotOptimize(list.opaque.data());
  }
  extracts.Report(state);  // the mean, the worst frame and the share of frames that allocate
  state.counters["draw_calls"] = static_cast<double>(render::DrawCallCount(list));
  state.counters["mesh_draws"] = static_cast<double>(list.opaque.size() + list.blended.size());
}
BENCHMARK(ExtractFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

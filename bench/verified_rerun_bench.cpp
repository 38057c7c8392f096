// A full 36000-step re-run of a replay over a dense course: the work the host
// does to verify one run. Budget: a few milliseconds per replay on one core,
// and no heap allocation per step.

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_counter.h"
#include "support/verified_fixtures.h"
#include "verified/replay_rerun.h"
#include "verified/verified_run.h"

namespace qor {
namespace {

struct BenchRun {
  std::shared_ptr<const VerifiedCourse> course;
  VerifiedReplay replay;
  static constexpr int32_t Shield = 3;
  static constexpr int32_t Jumps = 3;
};

// Nine stages of 200 units, then a last stage too long to finish in 36000
// steps; litter every half unit and a row of hazards every 45 steps.
const BenchRun& DenseRun() {
  static const BenchRun run = [] {
    testing::CourseShape shape;
    shape.seed = 2024;
    shape.stageLength = 200000;
    shape.lastStageLength = 70'000'000;
    shape.itemSpacing = 500;
    shape.hazardGapTicks = 45;
    shape.gardenEvery = 6;
    BenchRun made;
    made.course = std::make_shared<VerifiedCourse>(testing::MakeCourse(shape));
    made.replay = testing::PlanReplay(made.course, BenchRun::Shield, BenchRun::Jumps, 36000);
    return made;
  }();
  return run;
}

void VerifiedRerun(benchmark::State& state) {
  const BenchRun& bench = DenseRun();
  uint64_t stepAllocations = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    VerifiedRun run(bench.course, BenchRun::Shield, BenchRun::Jumps);
    const uint64_t before = bench::AllocationCount();
    RerunReplay(run, bench.replay);
    stepAllocations += bench::AllocationCount() - before;
    steps += run.State().tick;
    benchmark::DoNotOptimize(run.State());
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps) /
                                               static_cast<double>(state.iterations()));
  state.counters["allocs_per_step"] = benchmark::Counter(
      static_cast<double>(stepAllocations) / static_cast<double>(steps > 0 ? steps : 1));
  state.counters["items"] = static_cast<double>(bench.course->items.size());
}
BENCHMARK(VerifiedRerun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

// Making a host course: both rehearsals of a seed's run, the ordinary one at
// 60 frames a second and the verified one that measures the shown models.
// Goal: a few seconds per course, so that a host can make courses on demand.

#include <benchmark/benchmark.h>

#include "host_course/host_course.h"

namespace qor {
namespace {

void BuildHostCourse(benchmark::State& state) {
  size_t items = 0;
  for (auto _ : state) {
    const VerifiedCourse course = host_course::BuildHostCourse(7);
    items = course.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BuildHostCourse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

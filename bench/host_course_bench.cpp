// Making a host course: both rehearsals of a seed's run, the ordinary one at
// 60 frames a second and the verified one that measures the shown models,
// the quick way `qor course` takes and, beside it, played in full.
// Goal: 0.1 s per course, so that a host can make courses on demand.

#include <benchmark/benchmark.h>

#include "host_course/host_course.h"

namespace qor {
namespace {

template <VerifiedCourse (*Build)(int32_t)>
void Course(benchmark::State& state) {
  size_t items = 0;
  for (auto _ : state) {
    const VerifiedCourse course = Build(7);
    items = course.items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}

void BuildHostCourse(benchmark::State& state) {
  Course<host_course::BuildHostCourse>(state);
}
void BuildHostCourseInFull(benchmark::State& state) {
  Course<host_course::BuildHostCourseInFull>(state);
}
BENCHMARK(BuildHostCourse)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BuildHostCourseInFull)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

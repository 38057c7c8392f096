// Making a host course: both rehearsals of a seed's run, the ordinary one at
// 60 frames a second and the verified one that measures the shown models,
// the quick way `qor course` takes and, beside it, played in full; each
// quick rehearsal on its own; and `qor course` as a process, beside the
// tool's bare start.
// Goal: 0.1 s per course, so that a host can make courses on demand.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host_course/host_course.h"
#include "host_course/ordinary_rehearsal.h"
#include "host_course/verified_rehearsal.h"
#include "process_spawn.h"

namespace qor {
namespace {

constexpr int32_t Seed = 7;

template <VerifiedCourse (*Build)(int32_t)>
void Course(benchmark::State& state) {
  size_t items = 0;
  for (auto _ : state) {
    const VerifiedCourse course = Build(Seed);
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

// The two halves of a quick course.
void OrdinaryRehearsal(benchmark::State& state) {
  size_t items = 0;
  for (auto _ : state) {
    items = host_course::RehearseOrdinaryRun(Seed, host_course::Staging::Quick).items.size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
void ShownClearances(benchmark::State& state) {
  const VerifiedCourse course = host_course::BuildHostCourse(Seed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        host_course::RehearseShownClearances(Seed, course, host_course::Staging::Quick));
  }
}
BENCHMARK(OrdinaryRehearsal)->Unit(benchmark::kMillisecond);
BENCHMARK(ShownClearances)->Unit(benchmark::kMillisecond);

using bench::Spawn;

void ToolStart(benchmark::State& state) {
  Spawn(state, {QOR_TOOL, "--version"});
}
// What a host pays: the art set built, both rehearsals, the launch printed.
void CourseProcess(benchmark::State& state) {
  Spawn(state, {QOR_TOOL, "course", "--seed", std::to_string(Seed)});
}
BENCHMARK(ToolStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CourseProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

// Planning an ordinary run's journey: the waves of ten stages and the litter
// budget, once per run at the first stage begin.

#include <benchmark/benchmark.h>

#include "course/journey.h"
#include "course/pickup_plan.h"

namespace qor {
namespace {

void PlanOneJourney(benchmark::State& state) {
  int32_t seed = 1;
  for (auto _ : state) {
    const Journey journey = PlanJourney(seed);
    const std::vector<Pickup> pickups = PlanPickups(journey, seed, 6);
    benchmark::DoNotOptimize(pickups.data());
    ++seed;
  }
}
BENCHMARK(PlanOneJourney)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

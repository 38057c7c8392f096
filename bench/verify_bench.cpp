// `qor verify` beyond process start: a launch configuration carrying a course
// of a few thousand items and a replay of the longest run, 36,000 steps, each
// parsed from its text, read into its record and checked, then the re-run.
// Goal: 0.6 ms in all. One benchmark per stage, and the whole.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/verify_inputs.h"
#include "engine/core/json_document.h"
#include "support/verified_fixtures.h"
#include "verified/input_limits.h"
#include "verified/replay_rerun.h"
#include "verified/verified_json.h"
#include "verified/verified_run.h"

namespace qor {
namespace {

constexpr int32_t Shield = 3;
constexpr int32_t Jumps = 3;

struct Texts {
  std::string course;  // a launch configuration with the course
  std::string replay;  // the game's "replay" message
};

const Texts& VerifyTexts() {
  static const Texts texts = [] {
    testing::CourseShape shape;
    shape.seed = 2024;
    shape.stageLength = 200000;
    shape.lastStageLength = 70'000'000;
    shape.itemSpacing = 20000;
    shape.hazardGapTicks = 45;
    shape.gardenEvery = 6;
    auto course = std::make_shared<VerifiedCourse>(testing::MakeCourse(shape));
    const VerifiedReplay replay = testing::PlanReplay(course, Shield, Jumps, 36000);
    engine::Json launch;
    launch["runId"] = "bench";
    launch["shield"] = Shield;
    launch["jump"] = Jumps;
    launch["course"] = ToJson(*course);
    engine::Json message;
    message["type"] = "replay";
    message["replay"] = ToJson(replay);
    message["runId"] = "bench";
    return Texts{launch.dump(), message.dump()};
  }();
  return texts;
}

void ParseCourse(benchmark::State& state) {
  const Texts& texts = VerifyTexts();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::ParseJsonDocument(texts.course, CourseLimits));
  state.counters["bytes"] = static_cast<double>(texts.course.size());
}
BENCHMARK(ParseCourse)->Unit(benchmark::kMicrosecond);

void ReadAndCheckCourse(benchmark::State& state) {
  const engine::Json document = engine::ParseJsonDocument(VerifyTexts().course, CourseLimits);
  size_t items = 0;
  for (auto _ : state) {
    const app::CourseInput input = app::ReadCourseInput(document);
    items = input.course->items.size();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(ReadAndCheckCourse)->Unit(benchmark::kMicrosecond);

void ParseReplay(benchmark::State& state) {
  const Texts& texts = VerifyTexts();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::ParseJsonDocument(texts.replay, ReplayLimits));
  state.counters["bytes"] = static_cast<double>(texts.replay.size());
}
BENCHMARK(ParseReplay)->Unit(benchmark::kMicrosecond);

void ReadAndCheckReplay(benchmark::State& state) {
  const engine::Json document = engine::ParseJsonDocument(VerifyTexts().replay, ReplayLimits);
  for (auto _ : state)
    benchmark::DoNotOptimize(app::ReadReplayInput(document));
}
BENCHMARK(ReadAndCheckReplay)->Unit(benchmark::kMicrosecond);

void WholeVerify(benchmark::State& state) {
  const Texts& texts = VerifyTexts();
  int32_t tick = 0;
  for (auto _ : state) {
    const app::CourseInput course =
        app::ReadCourseInput(engine::ParseJsonDocument(texts.course, CourseLimits));
    const VerifiedReplay replay =
        app::ReadReplayInput(engine::ParseJsonDocument(texts.replay, ReplayLimits));
    VerifiedRun run(course.course, course.shield, course.jump);
    RerunReplay(run, replay);
    tick = run.State().tick;
  }
  state.counters["ticks"] = static_cast<double>(tick);
}
BENCHMARK(WholeVerify)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

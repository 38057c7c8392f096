// `qor verify` beyond process start, stage by stage and whole, on two pairs
// of texts: a host's real course (`qor course --seed 7`, some 100 kB) with a
// replay of its won run (some 11,400 steps), the same course with its last
// stage laid again until a replay of the longest run, 36,000 steps, is
// played to the end, and a dense course of some 5,000 items (470 kB) with
// such a replay. Goal: the whole within 1.5 times the re-run.
//
// The stages: the course read straight from its text into its records, then
// checked; the same for the replay; the re-run. The whole is what the
// single-job form and a batch's job do with the two texts. "ByDocument" is
// the reading through a whole JSON document, which the verifier falls back
// on for a text it does not read straight (every faulty one): what a
// refused text costs.
//
// And the whole as a server meets it: a `qor verify` process on the long
// texts in files, beside a bare process start (/bin/true) and the tool's
// own start (`qor --version`). The goal is the process less the bare start
// within 1.5 times "Rerun/long", which "VerifyProcessOverRerun" gives as
// its "ratio", timing the three in turn; the tool's start shows what of
// that is the tool's own start (a static `qor` starts faster than the
// dynamically linked /bin/true).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "session/json_file.h"
#include "session/verify_inputs.h"
#include "engine/core/json_record.h"
#include "host_course/host_course.h"
#include "long_course.h"
#include "process_spawn.h"
#include "support/verified_fixtures.h"
#include "verified/input_limits.h"
#include "verified/record_checks.h"
#include "verified/replay_rerun.h"
#include "verified/verified_json.h"
#include "verified/verified_reader.h"
#include "verified/verified_run.h"

namespace qor {
namespace {

constexpr int32_t ReplayTicks = 36000;

struct Texts {
  std::string course;  // a launch configuration with the course
  std::string replay;  // the game's "replay" message
};

Texts Write(const engine::Json& launch, const VerifiedReplay& replay) {
  engine::Json message;
  message["type"] = "replay";
  message["replay"] = ToJson(replay);
  message["runId"] = "bench";
  return Texts{launch.dump(), message.dump()};
}

// The launch `qor course --seed 7` prints, no power-ups.
const Texts& HostTexts() {
  static const Texts texts = [] {
    auto course = std::make_shared<VerifiedCourse>(host_course::BuildHostCourse(7));
    const VerifiedReplay replay = testing::PlanReplay(course, 0, 0, ReplayTicks);
    return Write(host_course::HostLaunch(*course, "bench"), replay);
  }();
  return texts;
}

// Seed 5's course, long enough for the longest replay, played by the
// autopilot.
const Texts& LongTexts() {
  static const Texts texts = [] {
    const VerifiedCourse course = bench::LongHostCourse(5, ReplayTicks);
    const std::string launch = host_course::HostLaunch(course, "bench").dump();
    return Texts{launch, bench::PilotedReplay(launch)};
  }();
  return texts;
}

const Texts& DenseTexts() {
  static const Texts texts = [] {
    constexpr int32_t shield = 3;
    constexpr int32_t jumps = 3;
    testing::CourseShape shape;
    shape.seed = 2024;
    shape.stageLength = 200000;
    shape.lastStageLength = 70'000'000;
    shape.itemSpacing = 20000;
    shape.hazardGapTicks = 45;
    shape.gardenEvery = 6;
    auto course = std::make_shared<VerifiedCourse>(testing::MakeCourse(shape));
    const VerifiedReplay replay = testing::PlanReplay(course, shield, jumps, ReplayTicks);
    engine::Json launch;
    launch["runId"] = "bench";
    launch["shield"] = shield;
    launch["jump"] = jumps;
    launch["course"] = ToJson(*course);
    return Write(launch, replay);
  }();
  return texts;
}

using TextsOf = const Texts& (*)();

CourseDocument ReadCourseText(const std::string& text) {
  CourseDocument document;
  if (!ReadCourseDocument(text, VerifiedCourseLimits, document)) std::abort();
  return document;
}

ReplayDocument ReadReplayText(const std::string& text) {
  ReplayDocument document;
  if (!ReadReplayDocument(text, ReplayLimits, document)) std::abort();
  return document;
}

void ReadCourse(benchmark::State& state, TextsOf texts) {
  const std::string& text = texts().course;
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCourseText(text));
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["items"] = static_cast<double>(ReadCourseText(text).course.items.size());
}

void CheckCourse(benchmark::State& state, TextsOf texts) {
  const CourseDocument document = ReadCourseText(texts().course);
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckCourse(document.course, "course"));
}

void ReadReplay(benchmark::State& state, TextsOf texts) {
  const std::string& text = texts().replay;
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadReplayText(text));
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["inputs"] = static_cast<double>(ReadReplayText(text).replay.inputs.size());
}

void CheckReplay(benchmark::State& state, TextsOf texts) {
  const ReplayDocument document = ReadReplayText(texts().replay);
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckReplay(document.replay, "replay"));
}

void Rerun(benchmark::State& state, TextsOf texts) {
  const app::CourseInput course = app::ReadCourseInput(texts().course, VerifiedCourseLimits);
  const VerifiedReplay replay = app::ReadReplayInput(texts().replay, ReplayLimits);
  int32_t tick = 0;
  for (auto _ : state) {
    VerifiedRun run(course.course, course.shield, course.jump);
    RerunReplay(run, replay);
    tick = run.State().tick;
  }
  state.counters["ticks"] = static_cast<double>(tick);
}

template <class ReadCourse, class ReadReplay>
void Verify(benchmark::State& state, const Texts& texts, ReadCourse&& readCourse,
            ReadReplay&& readReplay) {
  int32_t tick = 0;
  for (auto _ : state) {
    const app::CourseInput course = readCourse(texts.course);
    const VerifiedReplay replay = readReplay(texts.replay);
    VerifiedRun run(course.course, course.shield, course.jump);
    RerunReplay(run, replay);
    tick = run.State().tick;
  }
  state.counters["ticks"] = static_cast<double>(tick);
}

void WholeVerify(benchmark::State& state, TextsOf texts) {
  Verify(
      state, texts(),
      [](const std::string& text) { return app::ReadCourseInput(text, VerifiedCourseLimits); },
      [](const std::string& text) { return app::ReadReplayInput(text, ReplayLimits); });
}

void WholeVerifyByDocument(benchmark::State& state, TextsOf texts) {
  Verify(
      state, texts(),
      [](const std::string& text) {
        return app::ReadCourseInput(app::ParseJsonText("course", text, VerifiedCourseLimits));
      },
      [](const std::string& text) {
        return app::ReadReplayInput(app::ParseJsonText("replay", text, ReplayLimits));
      });
}

#define QOR_VERIFY_STAGES(name, texts)                                         \
  BENCHMARK_CAPTURE(ReadCourse, name, &texts)->Unit(benchmark::kMicrosecond);  \
  BENCHMARK_CAPTURE(CheckCourse, name, &texts)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(ReadReplay, name, &texts)->Unit(benchmark::kMicrosecond);  \
  BENCHMARK_CAPTURE(CheckReplay, name, &texts)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(Rerun, name, &texts)->Unit(benchmark::kMicrosecond);       \
  BENCHMARK_CAPTURE(WholeVerify, name, &texts)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(WholeVerifyByDocument, name, &texts)->Unit(benchmark::kMicrosecond)

QOR_VERIFY_STAGES(host, HostTexts);
QOR_VERIFY_STAGES(long, LongTexts);
QOR_VERIFY_STAGES(dense, DenseTexts);

using bench::Spawn;
using bench::SpawnOnce;

// The long texts in files, for as long as the benchmark runs.
class LongFiles {
 public:
  LongFiles()
      : dir_(std::filesystem::temp_directory_path() /
             ("qor-verify-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    std::ofstream(Course(), std::ios::binary) << LongTexts().course;
    std::ofstream(Replay(), std::ios::binary) << LongTexts().replay;
  }
  ~LongFiles() { std::filesystem::remove_all(dir_); }
  LongFiles(const LongFiles&) = delete;
  LongFiles& operator=(const LongFiles&) = delete;

  std::string Course() const { return (dir_ / "launch.json").string(); }
  std::string Replay() const { return (dir_ / "replay.json").string(); }
  std::vector<std::string> Verify() const {
    return {QOR_TOOL, "verify", "--course", Course(), "--replay", Replay()};
  }

 private:
  std::filesystem::path dir_;
};

void BareProcess(benchmark::State& state) {
  Spawn(state, {"/bin/true"});
}

void ToolStart(benchmark::State& state) {
  Spawn(state, {QOR_TOOL, "--version"});
}

void VerifyProcess(benchmark::State& state) {
  const LongFiles files;
  Spawn(state, files.Verify());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The goal's own figure: a bare start, the `qor verify` process and the
// re-run in this process, timed in turn each iteration so that a load that
// comes and goes on a shared machine falls on all three alike. The time
// shown is the process's; "ratio" is its median less the bare start's, over
// the warm re-run's (goal: at most 1.5).
void VerifyProcessOverRerun(benchmark::State& state) {
  const LongFiles files;
  const std::vector<std::string> verify = files.Verify();
  const app::CourseInput course = app::ReadCourseInput(LongTexts().course, VerifiedCourseLimits);
  const VerifiedReplay replay = app::ReadReplayInput(LongTexts().replay, ReplayLimits);
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };
  std::vector<double> bare;
  std::vector<double> process;
  std::vector<double> rerun;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const bool started = SpawnOnce({"/bin/true"});
    bare.push_back(seconds(start));
    start = Clock::now();
    const bool verified = SpawnOnce(verify);
    process.push_back(seconds(start));
    // The re-run is timed warm, as "Rerun/long" is: a first one after the
    // processes only brings this process's caches back.
    for (int warm = 0; warm < 2; ++warm) {
      start = Clock::now();
      VerifiedRun run(course.course, course.shield, course.jump);
      RerunReplay(run, replay);
      benchmark::DoNotOptimize(run.State().tick);
      if (warm == 1) rerun.push_back(seconds(start));
    }
    state.SetIterationTime(process.back());
    if (!started || !verified) {
      state.SkipWithError("the process failed");
      break;
    }
  }
  const double beyond = Median(process) - Median(bare);
  state.counters["bare_us"] = Median(bare) * 1e6;
  state.counters["rerun_us"] = Median(rerun) * 1e6;
  state.counters["beyond_bare_us"] = beyond * 1e6;
  state.counters["ratio"] = Median(rerun) > 0 ? beyond / Median(rerun) : 0;
}

BENCHMARK(BareProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ToolStart)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(VerifyProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(VerifyProcessOverRerun)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

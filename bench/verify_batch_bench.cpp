// `qor verify --batch` on real courses from `qor course` and the replays the
// autopilot plays on them: replays verified per second. With a course shared
// by many jobs it is read once and each job costs its replay's reading and
// re-run; with a course of its own per job, each job also reads its course.
// Goal: well over a thousand replays a second per core with shared courses,
// which makes ten million runs a day a few cores' work.
//
// Beside them, the way a server would do without the batch form: one
// `qor verify --course F --replay F` process per replay, one at a time. The
// ratios (batch against a process per replay, four threads against one)
// carry over from one machine to another better than the rates.
//
// The setup makes four courses and plays them, some ten seconds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_command.h"
#include "app/verify_batch.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "host_course/host_course.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

constexpr int Seeds = 4;
constexpr int JobsPerBatch = 240;

struct Played {
  std::string launch;  // the launch configuration `qor course` prints
  std::string replay;  // the final replay the autopilot's run sent
};

const std::vector<Played>& PlayedCourses() {
  static const std::vector<Played> played = [] {
    engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
    std::vector<Played> runs;
    for (int32_t seed = 1; seed <= Seeds; ++seed) {
      Played run;
      run.launch = host_course::HostLaunch(host_course::BuildHostCourse(seed), "bench").dump();
      const std::vector<std::string_view> args = {"--autopilot", "--config", run.launch};
      std::ostringstream out;
      std::ostringstream err;
      app::RunRun(args, out, err);
      std::istringstream messages(out.str());
      for (std::string line; std::getline(messages, line);) {
        if (line.starts_with(R"({"type":"replay")")) run.replay = line;
      }
      runs.push_back(std::move(run));
    }
    return runs;
  }();
  return played;
}

// A batch file of JobsPerBatch jobs over the played courses; with
// `distinct`, every job's course text differs (its runId), as when every
// run gets a course of its own.
std::string BatchFile(bool distinct) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      (distinct ? "qor-bench-distinct.jsonl" : "qor-bench-shared.jsonl");
  std::ofstream file(path, std::ios::binary);
  const std::vector<Played>& runs = PlayedCourses();
  for (int i = 0; i < JobsPerBatch; ++i) {
    const Played& run = runs[static_cast<size_t>(i % Seeds)];
    std::string launch = run.launch;
    if (distinct) launch.replace(launch.find(R"("bench")"), 7, "\"run-" + std::to_string(i) + "\"");
    file << R"({"id":)" << i << R"(,"launch":)" << launch << R"(,"replay":)" << run.replay << "}\n";
  }
  return path.string();
}

void Batch(benchmark::State& state, bool distinct) {
  const std::string path = BatchFile(distinct);
  const int jobs = static_cast<int>(state.range(0));
  int64_t verified = 0;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (app::RunVerifyBatch(path, jobs, out, err) != 0) state.SkipWithError(err.str().c_str());
    verified += JobsPerBatch;
    benchmark::DoNotOptimize(out.str());
  }
  std::filesystem::remove(path);
  // items_per_second: replays verified per second on `jobs` threads.
  state.SetItemsProcessed(verified);
  state.counters["threads"] = jobs;
}

void BatchSharedCourses(benchmark::State& state) {
  Batch(state, false);
}
void BatchDistinctCourses(benchmark::State& state) {
  Batch(state, true);
}
BENCHMARK(BatchSharedCourses)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BatchDistinctCourses)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// One `qor verify` process per replay, waited for before the next starts.
void ProcessPerReplay(benchmark::State& state) {
  const std::vector<Played>& runs = PlayedCourses();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qor-bench-process";
  std::filesystem::create_directories(dir);
  std::vector<std::pair<std::string, std::string>> files;  // course, replay
  for (size_t i = 0; i < runs.size(); ++i) {
    files.emplace_back((dir / ("launch-" + std::to_string(i) + ".json")).string(),
                       (dir / ("replay-" + std::to_string(i) + ".json")).string());
    std::ofstream(files.back().first, std::ios::binary) << runs[i].launch;
    std::ofstream(files.back().second, std::ios::binary) << runs[i].replay;
  }
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  int64_t verified = 0;
  size_t next = 0;
  for (auto _ : state) {
    const auto& [course, replay] = files[next++ % files.size()];
    std::string tool = QOR_TOOL;
    std::string verb = "verify";
    std::string courseFlag = "--course";
    std::string replayFlag = "--replay";
    std::string coursePath = course;
    std::string replayPath = replay;
    char* argv[] = {
        tool.data(),       verb.data(), courseFlag.data(), coursePath.data(), replayFlag.data(),
        replayPath.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, tool.c_str(), &quiet, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("qor verify failed");
      break;
    }
    ++verified;
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(verified);
}
BENCHMARK(ProcessPerReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();

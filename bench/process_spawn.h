#pragma once
// Starting a process from a bench the way a host would: `words` with its
// output to /dev/null, waited for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qor::bench {

// Runs `words` once; false when it could not be started or did not succeed.
inline bool SpawnOnce(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  const bool ran = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                   waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  return ran;
}

// Runs `words` once per iteration.
inline void Spawn(benchmark::State& state, const std::vector<std::string>& words) {
  for (auto _ : state) {
    if (!SpawnOnce(words)) {
      state.SkipWithError("the process failed");
      break;
    }
  }
}

}  // namespace qor::bench

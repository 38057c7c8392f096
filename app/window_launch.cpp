// `qor play` and `qor shot` for the `qor` executable: `qor` becomes the
// program `qor-window` (app/window_main.cpp) for them, by exec, with the same
// words, streams and process. `qor` itself is linked statically, with no
// shared library at all, so that a verifier started once per replay starts
// as fast as a process can; the window's commands need SDL2, EGL and GLES,
// which come only as shared libraries, and a static program cannot safely
// load one. The program is looked for beside the executable, as the build
// lays it out, and then in the installed library directory, by their paths
// alone: no search path of the environment decides what code runs.

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "session/exit_codes.h"
#include "app/play_command.h"
#include "app/shot_command.h"

namespace qor::app {
namespace {

constexpr const char* WindowProgram = QOR_WINDOW_PROGRAM;

std::vector<std::filesystem::path> WindowProgramPlaces() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = self.parent_path();
  return {folder / WindowProgram, folder / ".." / QOR_WINDOW_PROGRAM_DIR / WindowProgram};
}

// Returns only when no place holds a program that starts, with the reasons
// told.
int RunWindowCommand(std::string_view command, std::span<const std::string_view> args,
                     std::ostream& out, std::ostream& err) {
  std::vector<std::string> words{std::string(), std::string(command)};
  words.insert(words.end(), args.begin(), args.end());
  // What the streams hold goes out before another program writes after it.
  out.flush();
  err.flush();
  std::string reasons;
  for (const std::filesystem::path& place : WindowProgramPlaces()) {
    std::error_code error;
    if (!std::filesystem::exists(place, error)) continue;
    words[0] = place.string();
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(place.c_str(), argv.data());
    reasons += " " + place.string() + ": " + std::generic_category().message(errno) + ";";
  }
  err << "qor " << command << ": cannot start " << WindowProgram
      << ", which belongs beside qor" << (reasons.empty() ? ";" : ":" + reasons)
      << " the other commands work without it\n";
  return ExitUnavailable;
}

}  // namespace

int RunPlay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return RunWindowCommand("play", args, out, err);
}

int RunShot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return RunWindowCommand("shot", args, out, err);
}

}  // namespace qor::app

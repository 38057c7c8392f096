/*
 * Finds the subcommand named by the first word and turns its outcome into the exit status. RunQor
 * does this over C++ streams; RunQorWithoutStreams answers only some verify calls, as text that
 * Deliver then writes to C files, and an empty result leaves the words to RunQor. On both paths a
 * command that succeeded but whose output could not be written ends in ExitIoError.
 */
#include "app/tool.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "app/course_command.h"
#include "session/exit_codes.h"
#include "app/plan_command.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/shot_command.h"
#include "app/standard_streams.h"
#include "app/verify_command.h"

namespace qor::app {
namespace {

using Entry = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

struct Subcommand {
  std::string_view name;
  Entry entry;
  std::string_view usage;
  std::string_view purpose;  // one line for the help
};

// Dispatch, the usage list and each command's help all read this table, in this order. A new
// command needs a row here and a larger array size.
constexpr std::array<Subcommand, 6> Subcommands{{
    {"play", RunPlay, PlayUsage,
     "Plays the game in a window with sound and a HUD; a person (or the autopilot) plays."},
    {"run", RunRun, RunUsage,
     "Plays a run headlessly; every message the game sends its host goes to stdout."},
    {"shot", RunShot, ShotUsage, "Plays a run headlessly and draws chosen frames into PNGs."},
    {"plan", RunPlan, PlanUsage, "Prints the journey an ordinary run with seed N plans."},
    {"course", RunCourse, CourseUsage,
     "Prints a launch configuration whose verified course is seed N's ordinary run."},
    {"verify", RunVerify, VerifyUsage,
     "Re-runs a replay on its course and prints the final state; with --batch, "
     "verifies one job a line of JSON Lines and prints one result a line."},
}};

bool AsksForHelp(std::string_view word) {
  return word == "--help" || word == "-h";
}

void ListUsages(std::ostream& stream) {
  for (const Subcommand& command : Subcommands)
    stream << command.usage << '\n';
}

}  // namespace

std::optional<VerifyText> RunQorWithoutStreams(std::span<const std::string_view> words) {
  if (words.empty() || words[0] != "verify") return std::nullopt;
  const std::span<const std::string_view> rest = words.subspan(1);
  // Help is left to RunQor, which prints it from the table.
  if (std::any_of(rest.begin(), rest.end(), AsksForHelp)) return std::nullopt;
  return VerifyWithoutStreams(rest);
}

int Deliver(const VerifyText& text, std::FILE* out, std::FILE* err) {
  // fwrite may only fill the buffer, so a full disk can first show at fflush; both must succeed.
  const bool written = std::fwrite(text.out.data(), 1, text.out.size(), out) == text.out.size() &&
                       std::fflush(out) == 0;
  std::fwrite(text.err.data(), 1, text.err.size(), err);
  // A command's own failure status stands even when its output was lost as well.
  if (written || text.status != ExitOk) return text.status;
  std::fputs("qor: cannot write the output\n", err);
  return ExitIoError;
}

int RunQor(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
  if (words.size() == 1 && words[0] == "--version") {
    out << "qor " << QorVersion << '\n';
    return ExitOk;
  }
  if (words.size() == 1 && (AsksForHelp(words[0]) || words[0] == "help")) {
    out << "qor: a lane-runner game module's desktop host\n";
    ListUsages(out);
    out << "qor COMMAND --help says what a command does; qor --version gives the version.\n";
    return ExitOk;
  }
  if (!words.empty()) {
    for (const Subcommand& command : Subcommands) {
      if (words[0] != command.name) continue;
      const std::span<const std::string_view> rest = words.subspan(1);
      // A help word counts anywhere after the command, even in a value's place: "run --config
      // --help" prints the help and runs nothing.
      if (std::any_of(rest.begin(), rest.end(), AsksForHelp)) {
        out << command.usage << '\n' << command.purpose << '\n';
        return ExitOk;
      }
      // The command runs first, as an argument of Delivered, which then flushes out and checks it.
      return Delivered(command.entry(rest, out, err), out, err);
    }
  }
  // Reached with no words or an unknown first word, and also when --version or --help is followed
  // by more words.
  ListUsages(err);
  return ExitUsage;
}

}  // namespace qor::app

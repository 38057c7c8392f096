#pragma once
// A `qor` subcommand run inside a test: its exit status, what it printed on
// stdout line by line, and its stderr, with the game's log kept out of the
// test's output. Also the autopilot's summary line, read back.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor::testing {

struct ToolRun {
  int status = 0;
  std::vector<std::string> lines;  // stdout, one entry per line
  std::string error;               // stderr
};

// A subcommand's entry point, as `qor` calls it.
using ToolCommand = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

ToolRun RunTool(ToolCommand command, std::span<const std::string_view> args);
ToolRun RunTool(ToolCommand command, const std::vector<std::string>& words);

// "autopilot: stages N, score S, litter L, saplings planted P[, lost to ...]"
struct AutopilotSummary {
  int stages = 0;
  double score = 0;
  int litter = 0;
  int planted = 0;
  std::string lostTo;  // empty unless the run was lost
};

// The summary line in `error`, or nothing when there is none.
std::optional<AutopilotSummary> ReadAutopilotSummary(const std::string& error);

}  // namespace qor::testing

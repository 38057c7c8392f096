/*
 * Runs a tool command in-process with its output captured, and picks the autopilot's summary out
 * of error text.
 */
#include "support/tool_run.h"

#include <cstdio>
#include <sstream>

#include "support/log_capture.h"

namespace qor::testing {

ToolRun RunTool(ToolCommand command, std::span<const std::string_view> args) {
  // Keeps the command's log lines out of the usual sink until this returns.
  LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  ToolRun run;
  run.status = command(args, out, err);
  run.error = err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    run.lines.push_back(line);
  return run;
}

ToolRun RunTool(ToolCommand command, const std::vector<std::string>& words) {
  // The views point into `words`, which outlives the call.
  const std::vector<std::string_view> args(words.begin(), words.end());
  return RunTool(command, args);
}

std::optional<AutopilotSummary> ReadAutopilotSummary(const std::string& error) {
  const size_t at = error.find("autopilot: stages ");
  if (at == std::string::npos) return std::nullopt;
  // Without a newline the length is still large enough to take the rest of the text.
  const std::string line = error.substr(at, error.find('\n', at) - at);
  AutopilotSummary summary;
  // All four numbers must be read, or there is no summary.
  if (std::sscanf(line.c_str(), "autopilot: stages %d, score %lf, litter %d, saplings planted %d",
                  &summary.stages, &summary.score, &summary.litter, &summary.planted) != 4) {
    return std::nullopt;
  }
  const std::string lost = ", lost to ";
  if (const size_t from = line.find(lost); from != std::string::npos)
    summary.lostTo = line.substr(from + lost.size());
  return summary;
}

}  // namespace qor::testing

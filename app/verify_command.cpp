/*
 * Parses the words after "verify", then either hands a batch to RunVerifyBatch or maps the course
 * and replay files, checks them and re-runs the replay on a VerifiedRun. A refusal travels up as
 * an InputError, which both entry points turn into its message and its status.
 * VerifyWithoutStreams declines batches and traces; a caller then goes on to RunVerify, which
 * parses the same words again.
 */
#include "app/verify_command.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"
#include "app/verify_batch.h"
#include "session/verify_inputs.h"
#include "app/verify_trace.h"
#include "verified/input_limits.h"
#include "verified/replay_rerun.h"
#include "verified/verified_run.h"

namespace qor::app {
namespace {

struct VerifyOptions {
  std::string coursePath;
  std::string replayPath;
  std::optional<int32_t> shield;  // overrides the launch configuration's
  std::optional<int32_t> jump;
  bool trace = false;
  std::optional<std::string> batch;  // the batch's input, "-" for standard input
  std::optional<int32_t> jobs;
};

// More threads than this gain nothing on any machine a verifier runs on.
constexpr int32_t MaxJobs = 1024;

// Callers go straight on after this call, ParseCount even to return the value that failed to
// parse, so RefuseArguments must not return.
[[noreturn]] void Usage(const std::string& problem) {
  RefuseArguments("verify", problem, VerifyUsage);
}

int32_t ParseCount(std::string_view option, std::string_view text) {
  int32_t value = 0;
  if (!ParseInt32(text, value)) {
    Usage(std::string(option) + " needs a 32-bit integer, got " + Quoted(text));
  }
  return value;
}

VerifyOptions ParseOptions(std::span<const std::string_view> args) {
  VerifyOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--trace") {
      options.trace = true;
      continue;
    }
    // In `--batch --jobs 4` the next word starts with "--", so the input stays "-" and --jobs is
    // read as an option; in `--batch - --jobs 4` the "-" is consumed here.
    if (option == "--batch") {
      // The input is optional: standard input when none follows.
      const bool named = i + 1 < args.size() && (args[i + 1] == "-" || !args[i + 1].starts_with("--"));
      options.batch = named ? std::string(args[++i]) : std::string("-");
      continue;
    }
    // Tested before a value is looked for, so an unknown last word is reported as unknown, not as
    // lacking its value.
    if (option != "--course" && option != "--replay" && option != "--shield" &&
        option != "--jump" && option != "--jobs") {
      Usage("unknown argument " + Quoted(option));
    }
    if (i + 1 >= args.size()) Usage(std::string(option) + " needs a value");
    // The next word is the value whatever it looks like. When an option is repeated, the last
    // value wins.
    const std::string_view value = args[++i];
    if (option == "--course") options.coursePath = value;
    if (option == "--replay") options.replayPath = value;
    if (option == "--shield") options.shield = ParseCount(option, value);
    if (option == "--jump") options.jump = ParseCount(option, value);
    if (option == "--jobs") {
      options.jobs = ParseCount(option, value);
      // 1 and 1024 pass, 0 and 1025 are refused. The test stays out of ParseCount because --shield
      // and --jump share that function.
      if (*options.jobs < 1 || *options.jobs > MaxJobs) {
        Usage("--jobs needs a count of threads from 1 to " + std::to_string(MaxJobs) + ", got " +
              Quoted(value));
      }
    }
  }
  // Combinations are judged once every word is read, so `--jobs 4 --batch` works as well as the
  // other order. An empty path counts as one not given.
  if (options.batch) {
    if (!options.coursePath.empty() || !options.replayPath.empty() || options.shield ||
        options.jump || options.trace) {
      Usage("--batch takes its courses, replays and power-ups from its jobs, without --course, "
            "--replay, --shield, --jump or --trace");
    }
    return options;
  }
  if (options.jobs) Usage("--jobs goes with --batch");
  if (options.coursePath.empty()) Usage("--course is required");
  if (options.replayPath.empty()) Usage("--replay is required");
  return options;
}

// The course and the replay the options name, read from their files.
struct VerifyInputs {
  CourseInput course;
  VerifiedReplay replay;

  // The run the replay is played on: the course's shield and jumps unless
  // the options give others.
  VerifiedRun Start(const VerifyOptions& options) const {
    // An explicit 0 still overrides: with a course that gives 2 shields, `--shield 0` starts the
    // run with 0.
    return VerifiedRun(course.course, options.shield.value_or(course.shield),
                       options.jump.value_or(course.jump));
  }
};

// Braced initialisers run left to right, so a bad course is reported before the replay file is
// opened. The mapped files are temporaries that last until the whole return expression is done, by
// which time both readers have finished with the text.
VerifyInputs ReadInputs(const VerifyOptions& options) {
  return {ReadCourseInput(
              MapTextFile("course", options.coursePath, VerifiedCourseLimits.maxBytes).Text(),
              VerifiedCourseLimits),
          ReadReplayInput(MapTextFile("replay", options.replayPath, ReplayLimits.maxBytes).Text(),
                          ReplayLimits)};
}

// The result line of one replay re-run without a trace, line break included.
std::string VerifyOne(const VerifyOptions& options) {
  const VerifyInputs inputs = ReadInputs(options);
  VerifiedRun run = inputs.Start(options);
  RerunReplay(run, inputs.replay);
  return ResultLine(run.State());
}

}  // namespace

std::optional<VerifyText> VerifyWithoutStreams(std::span<const std::string_view> args) {
  try {
    const VerifyOptions options = ParseOptions(args);
    // Declined before any file is opened, so the caller can start over with RunVerify.
    if (options.batch || options.trace) return std::nullopt;
    return VerifyText{ExitOk, VerifyOne(options), {}};
  } catch (const InputError& error) {
    return VerifyText{error.Status(), {}, std::string(error.what()) + '\n'};
  }
}

int RunVerify(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    const VerifyOptions options = ParseOptions(args);
    if (options.batch) {
      // hardware_concurrency may return 0 when the count is unknown; max keeps at least one
      // thread.
      const int jobs =
          options.jobs.value_or(static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())));
      return RunVerifyBatch(*options.batch, jobs, out, err);
    }
    if (!options.trace) {
      out << VerifyOne(options);
      return ExitOk;
    }
    // Both inputs are read and checked before the first step, so a refused one leaves no trace
    // lines on `out`.
    const VerifyInputs inputs = ReadInputs(options);
    VerifiedRun run = inputs.Start(options);
    RerunReplay(run, inputs.replay, [&out](const VerifiedRun& model, const std::vector<int32_t>& hits) {
      WriteTraceLine(out, model.State(), hits);
    });
    WriteResultLine(out, run.State());
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app

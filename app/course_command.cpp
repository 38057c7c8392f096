/*
 * Turns a seed and an optional run id into one line of launch JSON on `out`. ParseOptions runs the
 * words through ReadOptions, which hands each option to a callback that checks and stores it, and
 * RunCourse builds the course from the result. A refusal travels as an InputError up to RunCourse,
 * which prints it and returns the status it carries.
 */
#include "app/course_command.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"
#include "host_course/host_course.h"

namespace qor::app {
namespace {

struct CourseOptions {
  int32_t seed = 0;
  std::optional<std::string> runId;
};

[[noreturn]] void Usage(const std::string& problem) {
  RefuseArguments("course", problem, CourseUsage);
}

CourseOptions ParseOptions(std::span<const std::string_view> args) {
  CourseOptions options;
  bool seeded = false;
  const auto take = [&options, &seeded](std::string_view option, std::string_view value) {
    if (option == "--run-id") {
      // The id goes into the launch's JSON text, which holds UTF-8 only.
      if (!IsUtf8(value)) Usage("--run-id needs UTF-8 text, got " + Quoted(value));
      options.runId = std::string(value);
      return;
    }
    // Just --seed gets this far: ReadOptions passes on no name but the two listed below, and
    // --run-id has returned.
    if (!ParseInt32(value, options.seed))
      Usage("--seed needs a 32-bit integer, got " + Quoted(value));
    // A launch with seed 0 draws a fresh seed, so its course would be another.
    if (options.seed == 0) Usage("--seed must not be 0");
    seeded = true;
  };
  ReadOptions(args, "course", CourseUsage, {}, {"--seed", "--run-id"}, take);
  if (!seeded) Usage("--seed is required");
  return options;
}

}  // namespace

int RunCourse(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    const CourseOptions options = ParseOptions(args);
    const VerifiedCourse course = host_course::BuildHostCourse(options.seed);
    out << engine::DumpJson(host_course::HostLaunch(course, options.runId)) << '\n';
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  } catch (const std::exception& error) {
    // Other failures get the command's name here; a refused argument's message already starts with
    // `qor course:`.
    err << "course: " << error.what() << '\n';
    return ExitSoftware;
  }
}

}  // namespace qor::app

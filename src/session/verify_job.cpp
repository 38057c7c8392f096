/*
 * Judges one job and writes its result line. ReadCourseText is the reader the course cache calls;
 * VerifyReplay takes the cached course, reads the replay, reruns it and keeps the final state.
 * Refused input becomes text in the result rather than an exception, and ResultLine prints either
 * the state or that text.
 */
#include "session/verify_job.h"

#include "session/exit_codes.h"
#include "session/input_error.h"
#include "session/verify_inputs.h"
#include "engine/core/json_record.h"
#include "engine/core/json_writer.h"
#include "verified/input_limits.h"
#include "verified/replay_rerun.h"

namespace qor::app {

using engine::Json;

CachedCourse ReadCourseText(std::string_view text) {
  CachedCourse course;
  try {
    // Only an InputError becomes a stored refusal. Any other exception reaches the cache, which
    // drops the entry so that a later job reads the course again.
    course.input = ReadCourseInput(text, VerifiedCourseLimits);
  } catch (const InputError& refusal) {
    course.refusal = refusal.what();
  }
  return course;
}

JobResult VerifyReplay(const CachedCourse& course, std::string_view replayText,
                       std::optional<int32_t> shield, std::optional<int32_t> jump) {
  JobResult result;
  if (!course.refusal.empty()) {
    result.error = course.refusal;
    return result;
  }
  try {
    const VerifiedReplay replay = ReadReplayInput(replayText, ReplayLimits);
    // A value given by the job wins even when it is 0: with 2 shields in the course input, a job's
    // 0 runs with none, and an absent one runs with 2.
    VerifiedRun run(course.input.course, shield.value_or(course.input.shield),
                    jump.value_or(course.input.jump));
    RerunReplay(run, replay);
    result.state = run.State();
  } catch (const InputError& refusal) {
    result.error = refusal.what();
  }
  return result;
}

CourseCache MakeCourseCache() {
  return CourseCache(MaxCachedCourses, MaxCachedCourseBytes, &ReadCourseText);
}

// The id must already be one JSON value, since its bytes are copied into the line without parsing.
std::string ResultLine(std::optional<std::string_view> id, const JobResult& result) {
  std::string line = "{";
  if (id) {
    // As it was written, but for DEL and C1 controls in its strings, which
    // every JSON the tools write escapes: the same value, safe to print.
    std::string echoed(*id);
    engine::EscapeTerminalControls(echoed);
    line += "\"id\":";
    line += echoed;
    line += ',';
  }
  if (result.state) {
    const VerifiedState& state = *result.state;
    Json fields = Json::object();
    fields["tick"] = state.tick;
    fields["score"] = state.score;
    fields["banked"] = state.banked;
    fields["stage"] = state.stage;
    fields["won"] = state.Won();
    line += "\"ok\":true,";
    // Dropping the first brace joins the two parts into one object: {"tick":5,...} becomes
    // "tick":5,...} after "ok":true, and its own last brace closes the line.
    line += engine::DumpJson(fields).substr(1);  // the members, after the opening brace
  } else {
    line += "\"ok\":false,\"error\":";
    line += engine::DumpJson(Json(result.error), true);
    line += '}';
  }
  return line;
}

JobResult Refused(std::string error) {
  JobResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace qor::app

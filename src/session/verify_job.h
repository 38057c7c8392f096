#pragma once
// One verification from texts, as the batch form of `qor verify` and the
// JVM's verifier run it: the course text (a course, or a launch carrying
// one) and the replay text are read within the limits for untrusted input
// and checked as the single-job form checks them, then the replay is re-run.
// A refusal is a result: the same one line the single-job form prints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/course_cache.h"
#include "verified/verified_run.h"

namespace qor::app {

struct JobResult {
  std::optional<VerifiedState> state;  // the final state, when the job was judged
  std::string error;                   // the refusal, when it was not
};

// A job refused for `error`.
JobResult Refused(std::string error);

// The course in `text`, or its refusal ("course: ..."). Never throws but for
// lack of memory.
CachedCourse ReadCourseText(std::string_view text);

// Re-runs the replay in `replayText` on `course` with the course's (or the
// launch's) power-ups, or `shield` and `jump` when given.
JobResult VerifyReplay(const CachedCourse& course, std::string_view replayText,
                       std::optional<int32_t> shield, std::optional<int32_t> jump);

// A cache of courses as the verifier reads them.
CourseCache MakeCourseCache();

// The result line: {"id":ID,"ok":true,"tick":..,"score":..,"banked":..,
// "stage":..,"won":..} or {"id":ID,"ok":false,"error":".."}. `id` is the
// JSON text to echo (written as it stands); without one there is no "id".
std::string ResultLine(std::optional<std::string_view> id, const JobResult& result);

}  // namespace qor::app

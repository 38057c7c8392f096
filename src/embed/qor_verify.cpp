// qor_verify and qor_verify_line: the verifier of `qor verify --batch`
// behind the C interface, for servers that call it from many threads.

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "session/verify_job.h"
#include "session/verify_line.h"
#include "engine/core/json_document.h"
#include "qor.h"
#include "verified/input_limits.h"

static_assert(QOR_MAX_COURSE_BYTES == qor::MaxVerifiedCourseBytes);
static_assert(QOR_MAX_REPLAY_BYTES == qor::MaxReplayBytes);

namespace {

using qor::app::JobResult;
using qor::app::Refused;

// One cache for both calls, so that jobs of either kind share a reading.
qor::app::CourseCache& Courses() {
  static qor::app::CourseCache courses = qor::app::MakeCourseCache();
  return courses;
}

JobResult Verify(const char* course, size_t courseLength, const char* replay, size_t replayLength,
                 const int* shield, const int* jump) {
  // Above their limits the texts are refused by length, as their reading
  // would refuse them, without a byte of them being read.
  if (courseLength > qor::MaxVerifiedCourseBytes) {
    return Refused("course: " +
                   qor::engine::TooLongMessage(courseLength, qor::MaxVerifiedCourseBytes));
  }
  if (course == nullptr) return Refused("course: no text");
  const auto read = Courses().Get(std::string_view(course, courseLength));
  if (!read->refusal.empty()) return Refused(read->refusal);
  if (replayLength > qor::MaxReplayBytes) {
    return Refused("replay: " + qor::engine::TooLongMessage(replayLength, qor::MaxReplayBytes));
  }
  if (replay == nullptr) return Refused("replay: no text");
  const auto count = [](const int* value) {
    return value ? std::optional<int32_t>(*value) : std::nullopt;
  };
  return qor::app::VerifyReplay(*read, std::string_view(replay, replayLength), count(shield),
                                count(jump));
}

// The result line, its refusal cut short if it would not fit the capacity.
std::string Fitted(JobResult result) {
  std::string line = qor::app::ResultLine(std::nullopt, result);
  while (line.size() >= QOR_VERIFY_RESULT_CAPACITY && result.error.size() > 16) {
    result.error.resize(result.error.size() / 2);
    result.error += "...";
    line = qor::app::ResultLine(std::nullopt, result);
  }
  return line;
}

}  // namespace

extern "C" size_t qor_verify(const char* course, size_t course_length, const char* replay,
                             size_t replay_length, const int* shield, const int* jump, char* result,
                             size_t capacity) {
  std::string line;
  try {
    line = Fitted(Verify(course, course_length, replay, replay_length, shield, jump));
  } catch (...) {
    // Out of memory, say: a refusal too, and nothing escapes.
    line = R"({"ok":false,"error":"verifier: out of memory"})";
  }
  if (result == nullptr || line.size() + 1 > capacity) return 0;
  std::memcpy(result, line.c_str(), line.size() + 1);
  return line.size();
}

extern "C" size_t qor_verify_line(const char* line, size_t length, char* result,
                                  size_t capacity) {
  std::string judged;
  try {
    // A line above the limit is refused by its length, as the batch refuses
    // it, without a byte of it being read.
    if (length > qor::MaxJobLineBytes) {
      judged = qor::app::JudgeLine(std::string(), length, Courses());
    } else if (line == nullptr && length > 0) {
      judged = qor::app::ResultLine("null", Refused("job: no text"));
    } else {
      judged = qor::app::JudgeLine(std::string(line, length), 0, Courses());
    }
  } catch (const std::exception& failure) {
    judged = qor::app::ResultLine("null", Refused(std::string("job: ") + failure.what()));
  } catch (...) {
    judged = R"({"id":null,"ok":false,"error":"job: out of memory"})";
  }
  if (result == nullptr || judged.size() >= capacity) return judged.size();
  std::memcpy(result, judged.c_str(), judged.size() + 1);
  return judged.size();
}

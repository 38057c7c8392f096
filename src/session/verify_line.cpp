#include "session/verify_line.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/echo_text.h"
#include "engine/core/json_document.h"
#include "session/course_cache.h"
#include "session/job_line.h"
#include "session/verify_job.h"
#include "verified/input_limits.h"

namespace qor::app {
namespace {

// A power-up count: a JSON integer that fits 32 bits.
std::optional<int32_t> ReadCount(std::string_view text) {
  try {
    const engine::Json value = engine::ParseJsonDocument(text, {64, 0});
    if (value.is_number_integer()) {
      const auto count = value.get<int64_t>();
      if (count >= INT32_MIN && count <= INT32_MAX) return static_cast<int32_t>(count);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The job's `name` count, when it has one: sets `count`, or says what is wrong.
std::optional<std::string> ReadPowerUp(const char* name, std::optional<std::string_view> text,
                                       std::optional<int32_t>& count) {
  if (!text) return std::nullopt;
  count = ReadCount(*text);
  if (count) return std::nullopt;
  return std::string("job: ") + name + " needs a 32-bit integer, got " +
         engine::OneLine(*text, engine::EchoMaxChars);
}

// What is wrong with the job's members apart from their values, if anything.
std::optional<std::string> CheckMembers(const JobLine& job) {
  if (job.course && job.launch) return "job: has both \"course\" and \"launch\"";
  if (!job.course && !job.launch) return "job: needs \"course\" or \"launch\"";
  if (!job.replay) return "job: needs \"replay\"";
  return std::nullopt;
}

}  // namespace

std::string JudgeLine(const std::string& line, size_t dropped, CourseCache& courses) {
  if (dropped > 0) {
    return ResultLine("null",
                      Refused("job: the line is " +
                              engine::TooLongMessage(line.size() + dropped, MaxJobLineBytes)));
  }
  JobLine job;
  if (auto wrong = SplitJobLine(line, job)) return ResultLine("null", Refused("job: " + *wrong));

  // The id first, so that every later refusal can name the job. Once it is
  // known to be one JSON value it is echoed as it was written: written anew,
  // a number could lose digits (ids beyond 64 bits), and two jobs' ids could
  // come back as one.
  std::string id = "null";
  if (job.id) {
    try {
      engine::ParseJsonDocument(*job.id, {MaxJobIdBytes, MaxJsonDepth});
    } catch (const std::exception& failure) {
      return ResultLine("null", Refused("job: id: " + engine::JsonDocumentRefusal(failure)));
    }
    id = std::string(*job.id);
  }
  if (auto wrong = CheckMembers(job)) return ResultLine(id, Refused(*wrong));
  std::optional<int32_t> shield;
  std::optional<int32_t> jump;
  if (auto wrong = ReadPowerUp("shield", job.shield, shield))
    return ResultLine(id, Refused(*wrong));
  if (auto wrong = ReadPowerUp("jump", job.jump, jump)) return ResultLine(id, Refused(*wrong));

  // A course over the limit is refused as it stands, without a place in the cache.
  const std::string_view courseText = job.course ? *job.course : *job.launch;
  const std::shared_ptr<const CachedCourse> course =
      courseText.size() > MaxVerifiedCourseBytes
          ? std::make_shared<const CachedCourse>(ReadCourseText(courseText))
          : courses.Get(courseText);
  return ResultLine(id, VerifyReplay(*course, *job.replay, shield, jump));
}

}  // namespace qor::app

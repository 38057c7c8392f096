// Fuzzes one line of a verification batch as `qor verify --batch` and
// qor_verify_line judge it: the input is the line. Whatever it holds, its
// answer is one line of JSON, an object with an "id" and a boolean "ok" (and
// an "error" when not ok), and the same line judged again, its course now
// in the batch's cache, gets the same answer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/json_record.h"
#include "session/course_cache.h"
#include "session/verify_job.h"
#include "session/verify_line.h"

namespace {

using qor::engine::Json;

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "verify line fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void CheckResult(const std::string& answer) {
  if (answer.find('\n') != std::string::npos) Fault("the answer is more than a line", answer);
  const Json result = Json::parse(answer, nullptr, false);
  if (!result.is_object() || !result.contains("id") || !result.contains("ok") ||
      !result["ok"].is_boolean()) {
    Fault("the answer is no result", answer);
  }
  if (!result["ok"].get<bool>() && !(result.contains("error") && result["error"].is_string())) {
    Fault("a refusal without its error", answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One cache for every input, as a batch keeps one for all its lines.
  static qor::app::CourseCache courses = qor::app::MakeCourseCache();
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string first = qor::app::JudgeLine(line, 0, courses);
  CheckResult(first);
  const std::string again = qor::app::JudgeLine(line, 0, courses);
  if (again != first) Fault("the cached course changed the answer", first + "\n" + again);
  return 0;
}

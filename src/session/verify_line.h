#pragma once
// One job line of a verification batch judged into its result line, as
// `qor verify --batch` writes it and qor_verify_line gives it:
//
//   {"id":ANY,"course":{...} or "launch":{...},"replay":{...},"shield":N,"jump":N}
//
// becomes {"id":ANY,"ok":true,...} or {"id":ANY,"ok":false,"error":"..."}.
// A line that is not a job is judged too, with "id" null.

#include <cstddef>
#include <string>

namespace qor::app {

class CourseCache;

// The result line of one line of a batch, without its line break. `dropped`:
// the bytes cut off a line longer than MaxJobLineBytes (`line` then holds
// only its start). Throws only for lack of memory.
std::string JudgeLine(const std::string& line, size_t dropped, CourseCache& courses);

}  // namespace qor::app

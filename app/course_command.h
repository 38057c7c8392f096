#pragma once
// `qor course --seed N [--run-id TEXT]`: a launch configuration for a
// verified run, as one JSON object:
//   {"runId":TEXT,"seed":N,"course":{...}}
// The course is seed N's ordinary run made verified; the seed is part of the
// launch because the models the run shows, and with them the heights the
// course gives its items, follow from it.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view CourseUsage = "usage: qor course --seed N [--run-id TEXT]";

int RunCourse(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app

#pragma once
// One line of a verification batch, taken apart without being parsed whole:
// the top-level members of its object and the exact bytes of their values.
// A course is then looked up by its bytes before anything parses it, so a
// course shared by many jobs is parsed once. The scan is linear and keeps no
// stack however deep the values nest; each value is parsed on its own later,
// within the limits of what it is.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qor::app {

struct JobLine {
  // The bytes of each member's value, or nothing when the member is absent.
  std::optional<std::string_view> id;
  std::optional<std::string_view> course;
  std::optional<std::string_view> launch;
  std::optional<std::string_view> replay;
  std::optional<std::string_view> shield;
  std::optional<std::string_view> jump;
};

// Takes `line` apart. Returns what is wrong with it ("not a JSON object",
// "\"course\" appears twice", ...) or nothing. The job's own members are
// checked only for where their values begin and end: their readers judge
// the rest. Nothing reads a member of another name, so it is held to JSON's
// grammar and depth limit here, and a line that is not JSON is no job.
std::optional<std::string> SplitJobLine(std::string_view line, JobLine& job);

// Whether `text` is one JSON value (white space around it allowed) held to
// JSON's grammar as a line's unused members are, nesting at most `maxDepth`
// levels. A \u escape is taken as four hex digits, whatever character
// code they spell.
bool IsStrictJson(std::string_view text, size_t maxDepth);

}  // namespace qor::app

#pragma once
// The verifier's straight reading of a course or a replay held to its
// reading by the document: whenever the straight reading takes a text, the
// answer must be the one the document gives, the same records and power-ups
// or the same refusal word for word. For the tests and the fuzz targets.

#include <optional>
#include <string>
#include <string_view>

namespace qor::testing {

// How the two readings of `text` differ, or nothing when they agree or the
// straight reading declines the text. Lack of memory propagates.
std::optional<std::string> CourseReadingsDiffer(std::string_view text);
std::optional<std::string> ReplayReadingsDiffer(std::string_view text);

// Whether the straight reading takes `text` (with an answer of either kind).
bool CourseReadDirectly(std::string_view text);
bool ReplayReadDirectly(std::string_view text);

}  // namespace qor::testing

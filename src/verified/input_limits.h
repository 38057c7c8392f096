#pragma once
// The limits on documents that come from outside: a replay from a player's
// device, a host's course, a launch configuration. Every reader of such a
// document (the game's launch reader, `qor verify`, a batch verifier)
// refuses a text beyond them before reading it whole or building it.

#include <cstddef>

#include "engine/core/json_document.h"

namespace qor {

// A legal replay holds at most 36000 inputs, about 1.3 MB written compactly
// as the game sends it; the limit leaves room for a replay written with
// indentation.
inline constexpr size_t MaxReplayBytes = size_t{4} << 20;

// A launch configuration, or a course on its own. A ten-stage course made
// from an ordinary run is about 100 kB; the limit holds some 300 times that.
inline constexpr size_t MaxCourseBytes = size_t{32} << 20;

// Objects and arrays open at once. A launch nests four deep (launch, course,
// items, item); anything near the limit is not one of these documents.
inline constexpr size_t MaxJsonDepth = 32;

inline constexpr engine::JsonLimits ReplayLimits{MaxReplayBytes, MaxJsonDepth};
inline constexpr engine::JsonLimits CourseLimits{MaxCourseBytes, MaxJsonDepth};

}  // namespace qor

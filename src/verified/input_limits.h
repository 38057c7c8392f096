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

// What a verifier accepts of a course, in every form (`qor verify`, its
// batch form, the JVM's verifier): a verifier's input may be hostile, and
// these bound what one job costs. The longest legitimate run, a ten-stage
// course made from an ordinary run, has about 885 items, 205 waves and 10
// stage ends, about 100 kB written compactly and 150 kB indented; the limits
// leave ten times that or more. A replay needs no count of its own: its
// inputs rise strictly in tick within MaxReplayTicks (record_checks.h), and
// a re-run takes at most that many steps.
inline constexpr size_t MaxVerifiedCourseBytes = size_t{4} << 20;
inline constexpr size_t MaxCourseItems = 10000;
inline constexpr size_t MaxCourseWaves = 2500;
inline constexpr size_t MaxCourseEnds = 100;
inline constexpr engine::JsonLimits VerifiedCourseLimits{MaxVerifiedCourseBytes, MaxJsonDepth};

// One line of a verification batch: a job with its course and its replay,
// and room for its id and power-ups. The id is echoed in the result, so it
// is kept short.
inline constexpr size_t MaxJobIdBytes = 4096;
inline constexpr size_t MaxJobLineBytes =
    MaxVerifiedCourseBytes + MaxReplayBytes + (size_t{64} << 10);

// The courses a verifier keeps read, by count and by the bytes of their
// texts: enough for every course a server has handed out in the last while.
inline constexpr size_t MaxCachedCourses = 256;
inline constexpr size_t MaxCachedCourseBytes = size_t{128} << 20;

}  // namespace qor

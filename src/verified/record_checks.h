#pragma once
// The checks a verifier applies to a course and a replay from outside before
// re-running them. The game trusts the host's course; a verifier must not, so
// anything the simulation relies on is refused here with a message naming the
// field and the value ("items[7].id is 9, expected 7").

#include <optional>
#include <string>

#include "verified/verified_records.h"

namespace qor {

// The most steps a replay can hold: the game stops a run after 36000 steps.
inline constexpr int32_t MaxReplayTicks = 36000;

// What is wrong with `course`, or nothing when it can be simulated exactly.
// Fields are named from `root` ("course.items[2].lane" for root "course").
std::optional<std::string> CheckCourse(const VerifiedCourse& course, const std::string& root = "");

// What is wrong with `replay`, or nothing when it can be re-run.
std::optional<std::string> CheckReplay(const VerifiedReplay& replay, const std::string& root = "");

}  // namespace qor

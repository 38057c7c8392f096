#pragma once
// `qor verify`: the host's re-run of a replay on its course.
//
//   qor verify --course FILE --replay FILE [--shield N] [--jump N] [--trace]
//
//   qor verify --batch [FILE | -] [--jobs N]
//
// Prints, with --trace, one JSON line per step taken with the simulation's
// state and the ids the step touched, and always, last, one "result" line.
// With --batch, verifies one job per line of FILE (or standard input) on N
// threads (default: the machine's cores); see verify_batch.h.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view VerifyUsage =
    "usage: qor verify --course FILE --replay FILE [--shield N] [--jump N] [--trace]\n"
    "       qor verify --batch [FILE | -] [--jobs N]";

// Runs the command on `args` (the words after "verify"); returns the exit status.
int RunVerify(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app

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
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view VerifyUsage =
    "usage: qor verify --course FILE --replay FILE [--shield N] [--jump N] [--trace]\n"
    "       qor verify --batch [FILE | -] [--jobs N]";

// Runs the command on `args` (the words after "verify"); returns the exit status.
int RunVerify(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// What the command writes, as text: the result line for stdout, or the
// refusal's line for stderr, and the status.
struct VerifyText {
  int status = 0;
  std::string out;
  std::string err;
};

// RunVerify on `args` for one replay without --trace, which is what a
// server starts once per replay, without any C++ stream: in a process just
// started, the first stream costs the making of the C++ locale, a sixth of
// a long replay's re-run. Nothing for a batch or a trace, which write as
// they go.
std::optional<VerifyText> VerifyWithoutStreams(std::span<const std::string_view> args);

}  // namespace qor::app

#pragma once
// `qor run`: a headless run of the game on a simulated clock.
//
//   qor run [--config TEXT | --config @FILE] [--seconds S | --frames N]
//           [--fps F] [--input FILE] [--screen WxH]
//
// Builds the default scene, hands the game the launch configuration through a
// host on stdout (every message one line, exactly as the host receives it),
// writes the log to stderr, and runs frames of 1/F seconds (F from 1 to 1000)
// until the time (at most 30 minutes) or frame count is used up, or two
// seconds after the run has ended (by default until the end, at most 30
// minutes of game time).

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view RunUsage =
    "usage: qor run [--config TEXT | --config @FILE] [--seconds S | --frames N] [--fps F] "
    "[--input FILE] [--screen WxH] [--autopilot]";

// Runs the command on `args` (the words after "run"); returns the exit status.
int RunRun(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app

#pragma once
// `qor play`: the game in a window, with sound and a HUD, for a person.
//
//   qor play [--config TEXT | --config @FILE] [--window WxH] [--autopilot]
//            [--input FILE] [--seconds S] [--mute]
//
// The tool is the game's host, as `qor run` is, in a window: every message
// the game sends goes to stdout, host commands are read from stdin one a
// line, and the window's keys, mouse and touches are the player's hands.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view PlayUsage =
    "usage: qor play [--config TEXT | --config @FILE] [--window WxH] [--autopilot] "
    "[--input FILE] [--seconds S] [--mute]";

// Runs the command on `args` (the words after "play"); returns the exit status.
int RunPlay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app

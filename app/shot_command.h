#pragma once
// `qor shot`: pictures of a headless run.
//
//   qor shot [--config TEXT | --config @FILE] --at SECONDS[,SECONDS...]
//            [--input FILE] [--autopilot] [--size WxH] --out FILE.png
//
// Runs the game on the simulated clock at 60 frames a second, exactly as
// `qor run` does (the host's messages on stdout, the log on stderr), and at
// each time given draws the frame into a PNG of the given size (default
// 540x1200) with no window: EGL's surfaceless platform and Mesa's software
// renderer. With several times FILE.png becomes FILE-4.png, FILE-30.png, ...
// Each picture adds one line on stderr: its draw calls, triangles and the
// renderer's CPU time. Exit status as for `qor run`, and 69 when no OpenGL
// ES 3 context can be had.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

inline constexpr std::string_view ShotUsage =
    "usage: qor shot [--config TEXT | --config @FILE] --at SECONDS[,SECONDS...] [--input FILE] "
    "[--autopilot] [--size WxH] --out FILE.png";

int RunShot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace qor::app

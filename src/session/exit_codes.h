#pragma once
// Exit statuses of the `qor` tool, after the BSD sysexits convention.

namespace qor::app {

inline constexpr int ExitOk = 0;
inline constexpr int ExitUsage = 64;    // bad arguments
inline constexpr int ExitData = 65;     // input that is not what it must be
inline constexpr int ExitNoInput = 66;  // an input file that cannot be read
inline constexpr int ExitUnavailable = 69;  // a service the command needs (a display, an OpenGL ES context) is missing
inline constexpr int ExitSoftware = 70; // the tool failed at what it should always do
inline constexpr int ExitCantCreate = 73;  // an output file that cannot be written
inline constexpr int ExitIoError = 74;     // output that cannot be written (a full disk, say)

}  // namespace qor::app

#pragma once
// The commands that need a window or OpenGL ES (`qor play` and `qor shot`)
// live in a module of their own, libqor_window.so, which `qor` loads only
// when one of them is asked for. Every other command then starts without
// loading SDL2, EGL, GLES and the dozens of libraries behind them, about
// three quarters of a bare `qor verify`'s start.
//
// The module holds its own copy of the game: nothing but the command's words
// and the two streams cross between it and `qor`.

#include <iosfwd>
#include <span>
#include <string_view>

namespace qor::app {

using CommandEntry = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

struct WindowCommands {
  CommandEntry play = nullptr;
  CommandEntry shot = nullptr;
};

// The module's file, and the C name of its one function, which returns the
// commands.
inline constexpr const char* WindowModuleFile = "libqor_window.so";
inline constexpr const char* WindowCommandsSymbol = "QorWindowCommands";

}  // namespace qor::app

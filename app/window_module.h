#pragma once
// The commands that need a window or OpenGL ES (`qor play` and `qor shot`)
// live in a module of their own, libqor_window.so, which `qor` loads only
// when one of them is asked for. Every other command then starts without
// loading SDL2, EGL, GLES and the dozens of libraries behind them, about
// three quarters of a bare `qor verify`'s start.
//
// The module holds its own copy of the game, and `qor` has the C++ runtime
// built in while the module uses the shared one (its drivers' libraries
// need that), so only plain C values cross between them: the command's
// words as bytes, and the two streams as functions that write into `qor`'s
// own. No C++ object, and no exception, goes from one runtime to the other.

#include <cstddef>

namespace qor::app {

// One word of the command line.
struct WindowWord {
  const char* text;
  size_t size;
};

// One of `qor`'s output streams as the module sees it.
struct WindowStream {
  void* stream;  // `qor`'s own, opaque to the module
  // Writes the bytes; returns how many were taken: all, or none once the
  // stream has failed.
  size_t (*write)(void* stream, const char* bytes, size_t size);
  // Flushes the stream; false once it has failed.
  bool (*flush)(void* stream);
};

// A command: its words (those after its name) and `qor`'s stdout and
// stderr; returns the exit status. It never throws.
using WindowEntry = int (*)(const WindowWord* words, size_t count, WindowStream out,
                            WindowStream err);

struct WindowCommands {
  WindowEntry play = nullptr;
  WindowEntry shot = nullptr;
};

// The module's file, and the C name of its one function, which returns the
// commands.
inline constexpr const char* WindowModuleFile = "libqor_window.so";
inline constexpr const char* WindowCommandsSymbol = "QorWindowCommands";

}  // namespace qor::app

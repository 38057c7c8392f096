#pragma once
// The diagnostic log: one line per record, handed to the current game's sink
// (engine/core/game_context.h). The tool writes to stderr; tests install a
// sink that captures the lines.

#include <functional>
#include <string_view>

namespace qor::engine {

enum class LogLevel { Info, Warning, Error };

// Receives one record; the text never contains a line break.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// Replaces the current game's sink and returns the one it replaces; an empty
// sink restores the default (stderr).
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) {
  Log(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
  Log(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
  Log(LogLevel::Error, line);
}

// Installs a sink for its lifetime and restores the one it replaced.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink sink) : previous_(SetLogSink(std::move(sink))) {}
  ~ScopedLogSink() { SetLogSink(std::move(previous_)); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LogSink previous_;
};

}  // namespace qor::engine

#include "engine/core/log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace qor::engine {
namespace {

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

// A record is one line: a line break inside it would split it in the sink.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

void Log(LogLevel level, std::string_view line) {
  const std::string record = OneLine(line);
  if (const LogSink& sink = CurrentSink()) {
    sink(level, record);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LevelTag(level), record.c_str());
}

}  // namespace qor::engine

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

// A record is one line that drives no terminal: a line break inside it
// would split it in the sink, and an escape sequence from some outside text
// quoted in it would reach whoever reads the log. Line breaks become spaces,
// other control characters \t or \xNN; every other byte, UTF-8 included,
// is kept.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') {
      line += ' ';
    } else if (c == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      line += hex;
    } else {
      line += c;
    }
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

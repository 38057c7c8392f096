#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/game_context.h"

namespace qor::engine {
namespace {

LogSink& CurrentSink() {
  return CurrentGame().Sink();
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

bool IsOneLine(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

void Emit(LogLevel level, std::string_view record) {
  if (const LogSink& sink = CurrentSink()) {
    sink(level, record);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(record.size()),
               record.data());
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

// A line that needs no escaping, as the game's own mostly are, is passed on
// as it stands, without a copy: some are logged every few seconds of play.
void Log(LogLevel level, std::string_view line) {
  if (IsOneLine(line)) {
    Emit(level, line);
  } else {
    Emit(level, OneLine(line));
  }
}

}  // namespace qor::engine

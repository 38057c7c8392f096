// Fuzzes the input script reader. A script either parses or is refused with
// an InputScriptError naming a line of the text; what parses keeps its
// promises: times finite, never negative, never falling, lines rising and
// within the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/input/input_script.h"

namespace {

[[noreturn]] void Fault(const char* what, int line) {
  std::fprintf(stderr, "input script fuzz: %s (line %d)\n", what, line);
  std::abort();
}

int LineCount(std::string_view text) {
  int lines = 1;
  for (const char c : text)
    lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = LineCount(text);
  std::vector<qor::engine::InputEvent> events;
  try {
    events = qor::engine::ParseInputScript(text);
  } catch (const qor::engine::InputScriptError& error) {
    if (error.Line() < 1 || error.Line() > lines)
      Fault("refusal names no line of the text", error.Line());
    return 0;
  }
  double time = 0;
  int line = 0;
  for (const qor::engine::InputEvent& event : events) {
    if (!std::isfinite(event.time) || event.time < time)
      Fault("time falls or is not finite", event.line);
    if (event.line <= line || event.line > lines)
      Fault("lines do not rise within the text", event.line);
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
      Fault("position is not finite", event.line);
    }
    time = event.time;
    line = event.line;
  }
  return 0;
}

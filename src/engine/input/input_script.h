#pragma once
// The input script that drives headless runs and tests: a text with one
// event a line, "SECONDS EVENT [ARGS]", times never falling. '#' starts a
// comment; blank lines are allowed. The events:
//
//   key left|right|escape      a key goes down
//   down X Y | move X Y | up X Y   the primary pointer, pixels with y up
//   command NAME TEXT          a host command; TEXT is the rest of the line
//   pause | resume             the application pause notice
//
// A malformed line is refused with an InputScriptError naming its line.

#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_state.h"

namespace qor::engine {

enum class InputEventKind { Key, Down, Move, Up, Command, Pause, Resume };

struct InputEvent {
  double time = 0.0;  // seconds of unscaled clock, 0 or more
  InputEventKind kind = InputEventKind::Key;
  Key key = Key::LeftArrow;  // Key events only
  glm::vec2 position{0.0f};  // Down, Move, Up: pixels, y up
  std::string name;          // Command: the command's name
  std::string text;          // Command: its argument, may be empty
  int line = 0;              // 1-based line in the script text
};

class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(int line, const std::string& problem);
  int Line() const { return line_; }  // 1-based

 private:
  int line_;
};

// Parses a whole script; throws InputScriptError at the first bad line.
std::vector<InputEvent> ParseInputScript(std::string_view text);

// Reads a script file and parses it. Throws std::runtime_error naming the
// file when it cannot be read, InputScriptError for a bad line.
std::vector<InputEvent> ReadInputScriptFile(const std::string& path);

}  // namespace qor::engine

/*
 * Turns script text into a list of timed events, or throws at the first line that does not fit.
 * ParseInputScript cuts the text into lines, drops comments and blanks, and gives each remaining
 * line to a fresh LineParser, which takes words from its LineReader in order: time, event name,
 * arguments. The previous event's time is carried from line to line to keep times from falling.
 * ReadInputScriptFile loads a file and hands its text down the same path.
 */
#include "engine/input/input_script.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/echo_text.h"
#include "engine/core/number_text.h"

namespace qor::engine {
namespace {

// '\r' counts as a space, so a script with CRLF line ends parses like one with plain '\n'.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// Reads words off the front of a line, remembering where the rest begins so
// that a command's text keeps its inner spacing.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  // Gives nullopt once only spaces remain. The word is a view into the caller's line, so that text
  // must outlive it.
  std::optional<std::string_view> Word() {
    rest_ = Trim(rest_);
    if (rest_.empty()) return std::nullopt;
    size_t end = 0;
    while (end < rest_.size() && !IsSpace(rest_[end]))
      ++end;
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }

  // Trims the outer spaces only: after the name in "say  a  b " this gives "a  b".
  std::string_view Rest() const { return Trim(rest_); }

 private:
  std::string_view rest_;
};

// ReadDouble accepts "inf" and "nan", so finiteness is checked here; a NaN time would otherwise
// pass both comparisons in Parse, which are false for it.
std::optional<double> ParseNumber(std::string_view word) {
  double value = 0.0;
  if (!ReadDouble(word, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

class LineParser {
 public:
  LineParser(std::string_view line, int number) : reader_(line), number_(number) {}

  // Consumes the reader as it goes, so a parser serves for one call. The line must hold at least
  // one word, since the first is dereferenced unchecked.
  InputEvent Parse(double previousTime) {
    InputEvent event;
    event.line = number_;
    const std::string_view timeWord = *reader_.Word();  // the caller skipped blank lines
    const std::optional<double> time = ParseNumber(timeWord);
    if (!time || *time < 0.0) Fail("bad time '" + std::string(timeWord) + "'");
    // Equal times pass, so several events can share a moment: 0.5 after 0.5 is accepted, 0.4 after
    // 0.5 is refused.
    if (*time < previousTime) {
      Fail("time " + std::string(timeWord) + " is earlier than the line before");
    }
    event.time = *time;

    const std::optional<std::string_view> name = reader_.Word();
    if (!name) Fail("missing event after the time");
    if (*name == "key") {
      event.kind = InputEventKind::Key;
      event.key = ParseKey();
    } else if (*name == "down" || *name == "move" || *name == "up") {
      event.kind = *name == "down"   ? InputEventKind::Down
                   : *name == "move" ? InputEventKind::Move
                                     : InputEventKind::Up;
      // Each call takes the next word, so X has to be read in its own statement before Y.
      event.position.x = ParseCoordinate(*name, "X");
      event.position.y = ParseCoordinate(*name, "Y");
    } else if (*name == "command") {
      event.kind = InputEventKind::Command;
      const std::optional<std::string_view> commandName = reader_.Word();
      if (!commandName) Fail("command needs a NAME");
      event.name = std::string(*commandName);
      event.text = std::string(reader_.Rest());
      // Returns before the check for leftover words: Rest() does not consume the text, which would
      // be refused there as unexpected.
      return event;
    } else if (*name == "pause" || *name == "resume") {
      event.kind = *name == "pause" ? InputEventKind::Pause : InputEventKind::Resume;
    } else {
      Fail("unknown event '" + std::string(*name) + "'");
    }
    // The other events must have used up the line: "2 pause now" fails on 'now'.
    if (const std::optional<std::string_view> extra = reader_.Word()) {
      Fail("unexpected '" + std::string(*extra) + "' after " + std::string(*name));
    }
    return event;
  }

 private:
  [[noreturn]] void Fail(const std::string& problem) const {
    throw InputScriptError(number_, problem);
  }

  Key ParseKey() {
    const std::optional<std::string_view> word = reader_.Word();
    if (!word) Fail("key needs left, right or escape");
    if (*word == "left") return Key::LeftArrow;
    if (*word == "right") return Key::RightArrow;
    if (*word == "escape") return Key::Escape;
    Fail("unknown key '" + std::string(*word) + "', expected left, right or escape");
  }

  float ParseCoordinate(std::string_view event, const char* axis) {
    const std::optional<std::string_view> word = reader_.Word();
    if (!word) Fail(std::string(event) + " needs " + axis);
    const std::optional<double> value = ParseNumber(*word);
    // Pixels beyond float range would not survive the narrowing below.
    if (!value || std::abs(*value) > 1e9) {
      Fail("bad " + std::string(axis) + " '" + std::string(*word) + "'");
    }
    return static_cast<float>(*value);
  }

  LineReader reader_;
  int number_;
};

}  // namespace

// The problem quotes words of the script, which may hold anything: it is
// escaped and cut short so the refusal stays one short line.
InputScriptError::InputScriptError(int line, const std::string& problem)
    : std::runtime_error("input script line " + std::to_string(line) + ": " +
                         OneLine(problem, 160)),
      line_(line) {}

std::vector<InputEvent> ParseInputScript(std::string_view text) {
  std::vector<InputEvent> events;
  double previousTime = 0.0;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so errors name the line's place in the
    // whole text.
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' gives npos: substr then takes all that is left, and clearing the
    // text ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A '#' cuts the line wherever it stands, even inside a command's text: "0 command say a#b"
    // yields the text "a".
    if (const size_t comment = line.find('#'); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    if (Trim(line).empty()) continue;
    events.push_back(LineParser(line, number).Parse(previousTime));
    previousTime = events.back().time;
  }
  return events;
}

std::vector<InputEvent> ReadInputScriptFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) throw std::runtime_error("cannot read input script \"" + path + "\"");
  // An empty file inserts nothing and sets the stream's failbit; that is
  // still an empty script, so only the opening is checked.
  std::ostringstream text;
  text << file.rdbuf();
  return ParseInputScript(text.str());
}

}  // namespace qor::engine

#pragma once
// Writes compact JSON text straight into a string that the caller keeps and
// reuses, so that sending a message every few frames allocates nothing once
// the string has grown. The text is byte for byte what DumpJson gives for
// the same values: keys and values in the order written, no spaces, floats
// in the shortest form that reads back the same, DEL and C1 controls
// escaped.

#include <cstdint>
#include <string>
#include <string_view>

namespace qor::engine {

// JSON as the game and the tools write it escapes, besides what JSON needs,
// DEL and the C1 controls (U+0080..U+009F) as \u007f, \u0080 and so on: a
// terminal or a log viewer acts on them (U+009B opens a control sequence),
// and text from outside (a host's run id) may hold them. Applies that to
// `json`, a whole JSON text, in place; where they can only be is in strings.
void EscapeTerminalControls(std::string& json);

class JsonWriter {
 public:
  // Appends to `out`.
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The next member's key; its value follows.
  void Key(std::string_view key);

  void String(std::string_view text);
  void Int(int64_t value);
  void Bool(bool value);
  // As JsonFloat writes it: the shortest decimal of the 32-bit float; null
  // for not-a-number and infinities.
  void Float(float value);
  void Null();

 private:
  void BeforeValue();

  std::string& out_;
  bool needsComma_ = false;
};

}  // namespace qor::engine

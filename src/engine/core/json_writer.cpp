/*
 * Appends JSON tokens to the caller's string, with the single flag needsComma_ deciding whether a
 * comma goes before the next one. Keys and values pass through BeforeValue, which sets the flag;
 * an opening bracket or a finished key clears it, and a closing bracket sets it again for the
 * container's next sibling. No nesting is recorded, so the caller must pair each Begin with its
 * End and write a Key before each object member. EscapeTerminalControls works on finished text
 * instead, and String gets the same escapes as it goes.
 */
#include "engine/core/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_record.h"
#include "engine/core/number_text.h"

namespace qor::engine {

void EscapeTerminalControls(std::string& json) {
  // The byte length of the control at `at`: 1 for DEL, 2 for a C1 control (0xC2, then 0x80 to
  // 0x9F), 0 for anything else, such as U+00A0, which is 0xC2 0xA0.
  const auto control = [&json](size_t at) {
    const auto byte = static_cast<unsigned char>(json[at]);
    if (byte == 0x7f) return 1;
    if (byte == 0xc2 && at + 1 < json.size()) {
      const auto next = static_cast<unsigned char>(json[at + 1]);
      if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
  };
  size_t at = 0;
  while (at < json.size() && control(at) == 0)
    ++at;
  if (at == json.size()) return;  // the usual case: nothing to copy
  static constexpr char Hex[] = "0123456789abcdef";
  std::string escaped(json, 0, at);
  while (at < json.size()) {
    const int length = control(at);
    if (length == 0) {
      escaped += json[at++];
      continue;
    }
    const auto code = static_cast<unsigned char>(length == 1 ? 0x7f : json[at + 1]);
    escaped += "\\u00";
    escaped += Hex[code >> 4];
    escaped += Hex[code & 0xF];
    at += static_cast<size_t>(length);
  }
  json = std::move(escaped);
}

void JsonWriter::BeforeValue() {
  if (needsComma_) out_ += ',';
  needsComma_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  needsComma_ = false;
}

void JsonWriter::EndObject() {
  out_ += '}';
  needsComma_ = true;
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  needsComma_ = false;
}

void JsonWriter::EndArray() {
  out_ += ']';
  needsComma_ = true;
}

// String puts the comma before the key and sets the flag; clearing it afterwards keeps a comma
// from landing between the colon and the value.
void JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  needsComma_ = false;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  // Beyond ASCII the library checks the UTF-8 and escapes as it does: the
  // shared dump writes such a text (rare in messages: a host's run id).
  for (const char c : text) {
    // The whole text is scanned before the opening quote is written, so handing over to DumpJson
    // leaves no half-written string. DumpJson throws on invalid UTF-8.
    if (static_cast<unsigned char>(c) >= 0x80) {
      out_ += DumpJson(Json(std::string(text)));
      return;
    }
  }
  static constexpr char Hex[] = "0123456789abcdef";
  out_ += '"';
  for (const char c : text) {
    switch (c) {
      case '\b':
        out_ += "\\b";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out_ += "\\u00";
          out_ += Hex[static_cast<unsigned char>(c) >> 4];
          out_ += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

void JsonWriter::Int(int64_t value) {
  BeforeValue();
  // The longest int64_t, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
  // so the end pointer bounds the append.
  std::array<char, 24> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  out_.append(text.data(), written.ptr);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Float(float value) {
  // Checked ahead of BeforeValue because Null calls it itself; a second call would write a stray
  // comma.
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  BeforeValue();
  // The shortest decimal that reads back to this float, widened to the double
  // with that decimal, printed as the library prints a double.
  const double widened = WidenedShortest(value);
  std::array<char, 64> printed{};
  // A whole number keeps its fraction, 10 being written as 10.0, so it parses back as a
  // floating-point number.
  const char* end =
      nlohmann::detail::to_chars(printed.data(), printed.data() + printed.size(), widened);
  out_.append(printed.data(), static_cast<size_t>(end - printed.data()));
}

}  // namespace qor::engine

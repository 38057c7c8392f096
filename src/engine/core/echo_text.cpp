/*
 * Turns arbitrary bytes into one short line of printable ASCII. EchoText and OneLine both go
 * through Escape and differ in one flag: whether quotes and backslashes get a backslash in front.
 */
#include "engine/core/echo_text.h"

#include <algorithm>
#include <cstdio>

namespace qor::engine {
namespace {

// Appends one byte of `text`, escaped when it is not plain printable ASCII.
void AppendEscaped(std::string& out, unsigned char byte, bool escapeQuotes) {
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '"':
    case '\\':
      if (escapeQuotes) out += '\\';
      out += static_cast<char>(byte);
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte >= 0x7f) {
    // Room for four characters and the terminator: byte 0x07 becomes \x07.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
    return;
  }
  out += static_cast<char>(byte);
}

std::string Escape(std::string_view text, size_t maxChars, bool escapeQuotes) {
  std::string out;
  // The limit counts bytes of the original, so the result can be longer: a kept newline takes two
  // characters, and the dots come on top.
  const size_t kept = std::min(text.size(), maxChars);
  out.reserve(kept + 8);
  for (size_t i = 0; i < kept; ++i)
    AppendEscaped(out, static_cast<unsigned char>(text[i]), escapeQuotes);
  if (kept < text.size()) out += "...";
  return out;
}

}  // namespace

std::string EchoText(std::string_view text, size_t maxChars) {
  return Escape(text, maxChars, true);
}

std::string OneLine(std::string_view message, size_t maxChars) {
  return Escape(message, maxChars, false);
}

}  // namespace qor::engine

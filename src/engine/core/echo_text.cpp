/*
 * Makes arbitrary bytes fit to show. EchoText and OneLine share Escape, which yields a single line
 * of printable ASCII, and differ only in whether quotes and backslashes are escaped. Utf8Words
 * instead keeps well-formed UTF-8 as it is, stepping by Utf8Length.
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
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
    return;
  }
  out += static_cast<char>(byte);
}

// `maxChars` counts bytes of the input: one byte can grow to four characters, as \x00 does, and
// the dots come on top.
std::string Escape(std::string_view text, size_t maxChars, bool escapeQuotes) {
  std::string out;
  const size_t kept = std::min(text.size(), maxChars);
  out.reserve(kept + 8);
  for (size_t i = 0; i < kept; ++i)
    AppendEscaped(out, static_cast<unsigned char>(text[i]), escapeQuotes);
  if (kept < text.size()) out += "...";
  return out;
}

}  // namespace

// Returns 0 for a malformed or cut-off sequence. `text` must not be empty, as its first byte is
// read unchecked.
size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    // The second byte's range is narrower after some leads: e0 and f0 exclude overlong forms, ed
    // excludes surrogates, and f4 excludes values above U+10FFFF.
    low = lead == 0xe0 ? 0xa0 : 0x80;
    high = lead == 0xed ? 0x9f : 0xbf;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : 0x80;
    high = lead == 0xf4 ? 0x8f : 0xbf;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf)) return 0;
  }
  return length;
}

std::string Utf8Words(std::string_view text, size_t maxBytes) {
  std::string words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = Utf8Length(text.substr(at));
    const std::string_view piece = length > 0 ? text.substr(at, length) : "\xef\xbf\xbd";
    // Stops before a character that doesn't fit whole: "abc" and a two-byte character with
    // maxBytes 4 give "abc...", the dots not counted.
    if (words.size() + piece.size() > maxBytes) {
      words += "...";
      break;
    }
    words += piece;
    // A bad byte has length 0 but must still advance by one, or the loop would not end.
    at += std::max<size_t>(length, 1);
  }
  return words;
}

std::string EchoText(std::string_view text, size_t maxChars) {
  return Escape(text, maxChars, true);
}

std::string OneLine(std::string_view message, size_t maxChars) {
  return Escape(message, maxChars, false);
}

}  // namespace qor::engine

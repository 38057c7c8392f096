#pragma once
// Text from outside (a document's key or value, an argument) quoted back in
// a one-line message. Control characters, quotes, backslashes and bytes
// outside printable ASCII are escaped, and a long text is cut short, so an
// echo can neither break the line nor drive a terminal, and stays short.

#include <cstddef>
#include <string>
#include <string_view>

namespace qor::engine {

// How many characters of the original an echo keeps before it is cut.
inline constexpr size_t EchoMaxChars = 64;

// `text` escaped (\n, \t, \", \\, \xNN) and, when longer than `maxChars`,
// cut there and ended with "...".
std::string EchoText(std::string_view text, size_t maxChars = EchoMaxChars);

// A whole message made safe for one line: control characters escaped as
// EchoText does (printable text, quotes included, kept as it is), and cut
// to `maxChars` with "...".
std::string OneLine(std::string_view message, size_t maxChars);

// The length of the UTF-8 character at the start of `text` (1 for ASCII),
// or 0 when it does not start with one: overlong forms, surrogates, code
// points past U+10FFFF and a character cut short are none. `text` is not
// empty.
size_t Utf8Length(std::string_view text);

// Words from outside for a log line, where UTF-8 is kept: at most `maxBytes`
// bytes of `text` (cut where a character begins, and ended with "..."),
// each byte that is not part of a UTF-8 character replaced by U+FFFD.
std::string Utf8Words(std::string_view text, size_t maxBytes);

}  // namespace qor::engine

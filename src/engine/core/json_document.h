#pragma once
// Reading one JSON document from text that may be hostile (a replay from a
// player's device, a host's course, a launch configuration). The text must
// be one JSON value and nothing after it, NUL bytes included; it must fit
// the caller's size limit and nest no deeper than its depth limit, which is
// checked while parsing, so a deep document is refused before it is built.
// Parsing is linear in the text: an object with very many keys costs no more
// than as many array elements. A repeated key keeps its first place and its
// last value.

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/json_record.h"

namespace qor::engine {

struct JsonLimits {
  size_t maxBytes = 0;  // the longest text accepted
  size_t maxDepth = 0;  // objects and arrays open at once; a scalar document is depth 0
};

// The text breaks a limit or holds a NUL byte. The message is one short
// line: "nested deeper than N levels", "N bytes, above the limit of M",
// "not JSON: a NUL byte at offset N".
class JsonDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document in `text`. Throws JsonDocumentError, or the JSON library's
// Json::parse_error for a text that is not JSON.
Json ParseJsonDocument(std::string_view text, const JsonLimits& limits);

// A failure of ParseJsonDocument as one short line without control
// characters: a parse error as "not JSON: " and the library's words without
// its tag (they quote the text last read), anything else as it stands.
std::string JsonDocumentRefusal(const std::exception& failure);

// The refusal of a text longer than `maxBytes` (a reader that refuses before
// reading the whole text uses the same words).
std::string TooLongMessage(size_t bytes, size_t maxBytes);

}  // namespace qor::engine

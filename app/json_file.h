#pragma once
// Reading a JSON document from a file the user named, or from a text a
// batch job carries.

#include <string>
#include <string_view>

#include "engine/core/json_document.h"
#include "engine/core/json_record.h"

namespace qor::app {

// The document in `path`, within `limits` (size and depth). Throws
// InputError: ExitNoInput when the file cannot be read, ExitData when it is
// too long, too deep, not JSON or followed by anything but white space; the
// one-line message starts with `role`.
engine::Json ReadJsonFile(const std::string& role, const std::string& path,
                          const engine::JsonLimits& limits);

// The document in `text`, within `limits`. Throws InputError (ExitData) with
// the refusal a file of that text would get. Only a text that cannot be read
// is refused: any other failure (out of memory, say) propagates, so that it
// is never taken for a verdict on the text.
engine::Json ParseJsonText(const std::string& role, std::string_view text,
                           const engine::JsonLimits& limits);

}  // namespace qor::app

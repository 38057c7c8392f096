#pragma once
// Reading a JSON document from a file the user named.

#include <string>

#include "engine/core/json_document.h"
#include "engine/core/json_record.h"

namespace qor::app {

// The document in `path`, within `limits` (size and depth). Throws
// InputError: ExitNoInput when the file cannot be read, ExitData when it is
// too long, too deep, not JSON or followed by anything but white space; the
// one-line message starts with `role`.
engine::Json ReadJsonFile(const std::string& role, const std::string& path,
                          const engine::JsonLimits& limits);

}  // namespace qor::app

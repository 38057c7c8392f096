#pragma once
// Reading a JSON document from a file the user named.

#include <string>

#include "engine/core/json_record.h"

namespace qor::app {

// The document in `path`. Throws InputError: ExitNoInput when the file cannot
// be read, ExitData when it is not JSON; the message starts with `role`.
engine::Json ReadJsonFile(const std::string& role, const std::string& path);

}  // namespace qor::app

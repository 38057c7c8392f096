#pragma once
// Reading a JSON document from a text a user's file or a batch job carries.

#include <string>
#include <string_view>

#include "engine/core/json_document.h"
#include "engine/core/json_record.h"

namespace qor::app {

// The document in `text`, within `limits`. Throws InputError (ExitData) with
// the refusal a file of that text would get. Only a text that cannot be read
// is refused: any other failure (out of memory, say) propagates, so that it
// is never taken for a verdict on the text.
engine::Json ParseJsonText(const std::string& role, std::string_view text,
                           const engine::JsonLimits& limits);

}  // namespace qor::app

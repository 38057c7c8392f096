/*
 * Parses JSON from a file or from a text in hand, turning the parser's errors into an InputError
 * that starts with the caller's role.
 */
#include "app/json_file.h"

#include "app/arguments.h"
#include "app/exit_codes.h"
#include "app/input_error.h"

namespace qor::app {

engine::Json ReadJsonFile(const std::string& role, const std::string& path,
                          const engine::JsonLimits& limits) {
  // The byte limit is applied while reading, so an oversized file is refused before any parsing.
  return ParseJsonText(role, ReadTextFile(role, path, limits.maxBytes), limits);
}

engine::Json ParseJsonText(const std::string& role, std::string_view text,
                           const engine::JsonLimits& limits) {
  try {
    return engine::ParseJsonDocument(text, limits);
  } catch (const engine::JsonDocumentError& error) {
    throw InputError(ExitData, role + ": " + engine::JsonDocumentRefusal(error));
  } catch (const engine::Json::exception& error) {
    throw InputError(ExitData, role + ": " + engine::JsonDocumentRefusal(error));
  }
}

}  // namespace qor::app

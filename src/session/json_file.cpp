/*
 * Turns the two exception types that mark unreadable JSON into one InputError with status
 * ExitData, whose line is the role, a colon and the parser's refusal, as in "course: ...".
 */
#include "session/json_file.h"

#include "session/exit_codes.h"
#include "session/input_error.h"

namespace qor::app {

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

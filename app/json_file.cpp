#include "app/json_file.h"

#include "app/arguments.h"
#include "app/exit_codes.h"
#include "app/input_error.h"

namespace qor::app {
namespace {

// nlohmann's messages open with "[json.exception.parse_error.101] "; the
// rest says where and what.
std::string WithoutExceptionTag(std::string message) {
  if (message.starts_with("[json.exception.")) {
    if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

}  // namespace

engine::Json ReadJsonFile(const std::string& role, const std::string& path) {
  const std::string text = ReadTextFile(role, path);
  try {
    return engine::Json::parse(text);
  } catch (const engine::Json::exception& error) {
    throw InputError(ExitData, role + ": not JSON: " + WithoutExceptionTag(error.what()));
  }
}

}  // namespace qor::app

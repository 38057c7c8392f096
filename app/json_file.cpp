#include "app/json_file.h"

#include <fstream>
#include <iterator>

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
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) throw InputError(ExitNoInput, role + ": cannot read " + path);
  try {
    return engine::Json::parse(text);
  } catch (const engine::Json::exception& error) {
    throw InputError(ExitData, role + ": not JSON: " + WithoutExceptionTag(error.what()));
  }
}

}  // namespace qor::app

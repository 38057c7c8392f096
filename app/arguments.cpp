#include "app/arguments.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/exit_codes.h"
#include "app/input_error.h"

namespace qor::app {

void RefuseArguments(std::string_view command, const std::string& problem, std::string_view usage) {
  throw InputError(ExitUsage,
                   "qor " + std::string(command) + ": " + problem + "\n" + std::string(usage));
}

bool ParseInt32(std::string_view text, int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string ReadTextFile(const std::string& role, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) throw InputError(ExitNoInput, role + ": cannot read " + path);
  return text;
}

}  // namespace qor::app

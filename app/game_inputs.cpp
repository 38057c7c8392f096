/*
 * Reads launch texts, input scripts and sizes from option values. File contents come through
 * ReadTextFile, each kind with its own byte limit and role name.
 */
#include "app/game_inputs.h"

#include <cstdint>

#include "app/arguments.h"
#include "app/exit_codes.h"
#include "app/input_error.h"
#include "verified/input_limits.h"

namespace qor::app {

std::string ReadLaunchArgument(std::string_view value) {
  if (!value.starts_with('@')) return std::string(value);
  return ReadTextFile("config", std::string(value.substr(1)), MaxCourseBytes);
}

std::vector<engine::InputEvent> ReadInputScript(const std::string& path) {
  try {
    return engine::ParseInputScript(ReadTextFile("input", path, MaxInputScriptBytes));
  } catch (const engine::InputScriptError& error) {
    // Only parse errors are reworded here; an InputError from ReadTextFile passes through with its
    // own status.
    throw InputError(ExitData, "input: " + std::string(error.what()));
  }
}

std::vector<engine::InputEvent> ReadInputScript(const std::optional<std::string>& path) {
  return path ? ReadInputScript(*path) : std::vector<engine::InputEvent>();
}

bool ParseSize(std::string_view text, int minSide, int maxSide, std::pair<int, int>& size) {
  // Splits at the first 'x'. For "90x120x3" the height text is "120x3", which ParseInt32 refuses.
  // `size` is written only on success.
  const size_t cross = text.find('x');
  int32_t width = 0;
  int32_t height = 0;
  if (cross == std::string_view::npos || !ParseInt32(text.substr(0, cross), width) ||
      !ParseInt32(text.substr(cross + 1), height)) {
    return false;
  }
  if (width < minSide || height < minSide || width > maxSide || height > maxSide) return false;
  size = {width, height};
  return true;
}

}  // namespace qor::app

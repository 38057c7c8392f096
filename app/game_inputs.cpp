/*
 * Fetches the launch text and the input events that the game commands start from, reporting a
 * script that does not parse as an InputError.
 */
#include "app/game_inputs.h"

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"
#include "verified/input_limits.h"

namespace qor::app {

std::string ReadLaunchArgument(std::string_view value) {
  // `@run.json` reads the file run.json, while `{}` is taken as the launch text itself.
  if (!value.starts_with('@')) return std::string(value);
  return ReadTextFile("config", std::string(value.substr(1)), MaxCourseBytes);
}

std::vector<engine::InputEvent> ReadInputScript(const std::string& path) {
  try {
    return engine::ParseInputScript(ReadTextFile("input", path, MaxInputScriptBytes));
  } catch (const engine::InputScriptError& error) {
    throw InputError(ExitData, "input: " + std::string(error.what()));
  }
}

std::vector<engine::InputEvent> ReadInputScript(const std::optional<std::string>& path) {
  return path ? ReadInputScript(*path) : std::vector<engine::InputEvent>();
}

}  // namespace qor::app

#pragma once
// What the commands that play the game (run, shot, play) read alike: the
// launch text of `--config`, the input script of `--input`, and a size given
// as WIDTHxHEIGHT. Each command words its own refusal of a bad size, since
// the sizes it accepts differ.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/arguments.h"
#include "engine/input/input_script.h"

namespace qor::app {

// `--config`'s value: the text itself, or with a leading '@' the contents of
// the file it names (within the launch's size limit). Throws InputError.
std::string ReadLaunchArgument(std::string_view value);

// The events of the input script at `path`. Throws InputError: ExitNoInput
// when it cannot be read, ExitData for a bad line or an oversized file.
std::vector<engine::InputEvent> ReadInputScript(const std::string& path);
// The same for an optional `--input`: no events without one.
std::vector<engine::InputEvent> ReadInputScript(const std::optional<std::string>& path);

}  // namespace qor::app

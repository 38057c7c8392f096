/*
 * Turns the command's words into PlayOptions and runs a DesktopPlayer with them. Files named by
 * the options are read while the options are parsed, so a missing one is refused before the player
 * is made. RunPlay turns the three kinds of failure it catches into a message on `err` and an exit
 * status; other exceptions pass to the caller.
 */
#include "app/play_command.h"

#include <optional>
#include <ostream>
#include <string>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"
#include "player/desktop_player.h"

namespace qor::app {
namespace {

// The longest launch text read from a file, as the other commands read it.
constexpr size_t MaxLaunchBytes = size_t{32} << 20;

[[noreturn]] void Usage(const std::string& problem) {
  RefuseArguments("play", problem, PlayUsage);
}

std::pair<int, int> ParseWindow(std::string_view text) {
  std::pair<int, int> size;
  // 1280x720 passes, while 80x600 is refused for its width. Usage does not return, so `size` is
  // set whenever this function does.
  if (!ParseSize(text, 90, 16384, size)) {
    Usage("--window needs WIDTHxHEIGHT, each 90 to 16384, got " + Quoted(text));
  }
  return size;
}

player::PlayOptions ParseOptions(std::span<const std::string_view> args) {
  player::PlayOptions options;
  const auto take = [&options](std::string_view option, std::string_view value) {
    if (option == "--autopilot") {
      options.autopilot = true;
    } else if (option == "--mute") {
      options.mute = true;
    } else if (option == "--config") {
      options.config = value.starts_with('@')
                           ? ReadTextFile("config", std::string(value.substr(1)), MaxLaunchBytes)
                           : std::string(value);
    } else if (option == "--window") {
      options.window = ParseWindow(value);
    } else if (option == "--input") {
      // The script is not parsed here; a bad one surfaces later as BadInputScript, caught in
      // RunPlay.
      options.script = ReadTextFile("input", std::string(value), MaxInputScriptBytes);
    } else {
      // The one name left is --seconds, since ReadOptions refuses names outside its two lists.
      double seconds = 0;
      // ParseNumber turns down infinities and NaN, so the comparison only has to exclude zero and
      // negative numbers.
      if (!ParseNumber(value, seconds) || seconds <= 0) {
        Usage("--seconds needs a positive number, got " + Quoted(value));
      }
      options.seconds = seconds;
    }
  };
  // The flags come with an empty value, which the callback ignores.
  ReadOptions(args, "play", PlayUsage, {"--autopilot", "--mute"},
              {"--config", "--window", "--input", "--seconds"}, take);
  return options;
}

}  // namespace

int RunPlay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    player::DesktopPlayer player(ParseOptions(args), out, err);
    player.Run();
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  } catch (const player::BadInputScript& error) {
    err << "input: " << error.what() << '\n';
    return ExitData;
  } catch (const player::PlayerUnavailable& error) {
    err << "play: " << error.what() << '\n';
    return ExitUnavailable;
  }
}

}  // namespace qor::app

// `qor-window`, the program `qor play` and `qor shot` run in (see
// app/window_launch.cpp): `qor-window play|shot ARGS...` runs the command as
// `qor` would. Users never name it; `qor` becomes it for those two commands.

#include <span>
#include <string_view>
#include <vector>

#include "app/play_command.h"
#include "app/shot_command.h"
#include "app/standard_streams.h"
#include "session/exit_codes.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  qor::app::StandardStreams streams;
  const std::string_view command = words.empty() ? std::string_view() : words[0];
  const auto entry = command == "play"   ? qor::app::RunPlay
                     : command == "shot" ? qor::app::RunShot
                                         : nullptr;
  if (entry == nullptr) {
    streams.err << "usage: qor-window play|shot ARGS... (run by qor play and qor shot)\n";
    return qor::app::ExitUsage;
  }
  const std::span<const std::string_view> args(words.begin() + 1, words.end());
  return qor::app::Delivered(entry(args, streams.out, streams.err), streams.out, streams.err);
}

// `qor play` and `qor shot` in the headless form: there is no window to play
// in or to draw with under Node.js; the page (index.html) is where the game
// is played in a browser.

#include <ostream>

#include "session/exit_codes.h"
#include "app/play_command.h"
#include "app/shot_command.h"

namespace qor::app {
namespace {

int Unavailable(std::string_view command, std::ostream& err) {
  err << "qor " << command
      << ": not in the headless web form, which has no window; the other commands work\n";
  return ExitUnavailable;
}

}  // namespace

int RunPlay(std::span<const std::string_view>, std::ostream&, std::ostream& err) {
  return Unavailable("play", err);
}

int RunShot(std::span<const std::string_view>, std::ostream&, std::ostream& err) {
  return Unavailable("shot", err);
}

}  // namespace qor::app

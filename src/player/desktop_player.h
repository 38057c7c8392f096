#pragma once
// The desktop host in a window: what a phone's host activity does for the
// game, on a desktop, through the game's C interface (qor.h) alone. It
// starts the game with the launch text and shows its messages (on stdout
// and in the HUD), opens the window and the sound, and runs the frames on
// the real clock: the window's pointer and keys as the player's hands, host
// commands from stdin and from the host's buttons (Space jumps, P pauses),
// the picture drawn by the game into the window with the HUD over it, and
// the sound pulled by the device. Losing focus pauses the game as a phone's
// application pause does; closing the window pauses, leaves the run so that
// its final messages go out, and ends.

#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace qor::player {

struct PlayOptions {
  std::optional<std::string> config;          // the launch text; none: no text at all
  std::optional<std::pair<int, int>> window;  // window size; none: the phone's shape fitted
  bool autopilot = false;                     // the autopilot plays (a demo)
  std::optional<std::string> script;          // an input script's text, played by the game's clock
  std::optional<double> seconds;              // real seconds to play; none: until closed
  bool mute = false;                          // no sound at all
  int commandFd = 0;                          // host commands are read from it; -1 none
};

// Why the player could not start.
class PlayerUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The input script has a bad line; what() names it.
class BadInputScript : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DesktopPlayer {
 public:
  // Starts the game (throws BadInputScript for a script the game refuses),
  // then opens the window (throws PlayerUnavailable without a display or a
  // GLES 3 context) and the sound (without a sound device it plays
  // silently, with one line on `err`).
  DesktopPlayer(PlayOptions options, std::ostream& out, std::ostream& err);
  ~DesktopPlayer();
  DesktopPlayer(const DesktopPlayer&) = delete;
  DesktopPlayer& operator=(const DesktopPlayer&) = delete;

  // Plays until the window is closed or the seconds have run out, then says
  // on `err` how many pictures it drew.
  void Run();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace qor::player

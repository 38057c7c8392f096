#pragma once
// The desktop host in a window: what a phone's host activity does for the
// game, on a desktop. It opens the window and the sound, hands the game the
// launch text and shows its messages (on stdout and in the HUD), and runs
// the frames on the real clock: the window's events and the input script as
// the player's hands, host commands from stdin and from the host's buttons
// (Space jumps, P pauses), the scene drawn with the HUD over it, and what
// the audio sources play mixed to the speakers. Losing focus pauses the
// game as a phone's application pause does; closing the window pauses,
// leaves the run so that its final messages go out, and ends.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor::player {

struct PlayOptions {
  std::optional<std::string> config;          // the launch text; none: no text at all
  std::optional<std::pair<int, int>> window;  // window size; none: the phone's shape fitted
  bool autopilot = false;                     // the autopilot plays (a demo)
  std::vector<engine::InputEvent> script;     // played by the real clock, as in `qor run`
  std::optional<double> seconds;              // real seconds to play; none: until closed
  bool mute = false;                          // no sound at all
  int commandFd = 0;                          // host commands are read from it; -1 none
};

// Why the player could not start.
class PlayerUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DesktopPlayer {
 public:
  // Opens the window (throws PlayerUnavailable without a display or a GLES 3
  // context) and the sound (without a sound device it plays silently, with
  // one line on `err`), and installs itself as the game's host. Build the
  // scene after this, so that the game finds its host when it starts.
  DesktopPlayer(PlayOptions options, std::ostream& out, std::ostream& err);
  ~DesktopPlayer();
  DesktopPlayer(const DesktopPlayer&) = delete;
  DesktopPlayer& operator=(const DesktopPlayer&) = delete;

  // The screen the game should start on: the window's drawable surface.
  std::pair<int, int> SurfaceSize() const;

  // Plays until the window is closed or the seconds have run out.
  void Run(engine::Scene& scene, RunnerWorld& world);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace qor::player

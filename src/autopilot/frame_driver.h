#pragma once
// What every frame driver on the desktop (`qor run`, `qor shot` and the
// player) does alike for the hands that play a run: each frame the input
// script's events that are due reach the game's input, its host commands
// addressed to the world and its pause notices to the application, and the
// autopilot, when it plays, presses its keys before the world's frame and
// counts what the frame planted after it. How long a frame is, what else
// comes in, and when to stop are the driver's own: a fixed rate headless,
// the real clock and the window in the player.

#include <iosfwd>
#include <optional>
#include <vector>

#include "autopilot/contained_autopilot.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {

class FrameDriver {
 public:
  // Starts the game's input (engine::GlobalInput()) afresh for `script`.
  // The scene and the world must outlive the driver.
  FrameDriver(engine::Scene& scene, RunnerWorld& world, std::vector<engine::InputEvent> script);
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  // The start of a frame `dt` seconds long: the script's events due by its
  // end reach the input.
  void StartFrame(float dt);
  // The frame itself: the autopilot's keys, the world's frame of `dt`
  // seconds, and the autopilot's count of it.
  void RunFrame(float dt);
  // A whole frame: StartFrame, then RunFrame.
  void Frame(float dt) {
    StartFrame(dt);
    RunFrame(dt);
  }

  // From now on the autopilot plays too, planning for frames of `step`
  // seconds.
  void StartAutopilot(float step) { pilot_.emplace(step); }
  bool Piloted() const { return pilot_.has_value(); }
  // The input the script plays into, for the driver's own events.
  engine::InputState& Input() { return input_; }

  // At the end of the run: the host's messages on `out` are flushed first,
  // then the autopilot, when it played, gives its summary line on `err`.
  void Finish(std::ostream& out, std::ostream& err) const;

 private:
  engine::Scene& scene_;
  RunnerWorld& world_;
  engine::InputState& input_;
  engine::InputScriptPlayer script_;
  std::optional<ContainedAutopilot> pilot_;
};

}  // namespace qor

#pragma once
// One game run by an embedding host: the default scene with the runner
// world, the host's bridge and log installed for the game's lifetime, and
// the frame driver a host calls once per frame. The C interface (qor.h)
// wraps it; everything here runs on the game's main thread.

#include <optional>
#include <string>

#include "app/run_scene.h"
#include "autopilot/contained_autopilot.h"
#include "embed/callback_bridge.h"
#include "engine/core/log.h"
#include "qor.h"

namespace qor::embed {

class EmbeddedGame {
 public:
  // The screen the game lays its touch thresholds out on, pixels.
  static constexpr int ScreenWidth = 1080;
  static constexpr int ScreenHeight = 2400;

  EmbeddedGame(const qor_launch* launch, const qor_host& host);

  // One frame of `seconds` (non-negative, finite).
  void Frame(float seconds);
  // Queued for the start of the next frame.
  void Command(std::string name, std::string text);
  void ApplicationPause(bool paused);
  void SetAutopilot(bool on);

 private:
  // Declared in the order they must exist: the bridge and the log before the
  // scene, which may use both while it is built and destroyed.
  CallbackBridge bridge_;
  host::ScopedBridge installedBridge_;
  engine::ScopedLogSink installedLog_;
  bool inputReset_;  // the process's input, made fresh before the scene reads it
  app::RunScene scene_;
  bool autopilot_ = false;
  std::optional<ContainedAutopilot> pilot_;  // made at the first frame it plays, with that frame's length
};

}  // namespace qor::embed

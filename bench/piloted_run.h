#pragma once
// A whole run played by the autopilot at 60 frames a second, frame by frame
// as `qor run --autopilot` plays it, with the autopilot's planning timed and
// its allocations counted apart from the world's frames.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "session/run_scene.h"
#include "autopilot/autopilot.h"
#include "engine/input/input_state.h"
#include "discarding_host.h"
#include "frame_allocations.h"

namespace qor::bench {

struct PilotedRun {
  static constexpr float Dt = 1.0f / 60;  // seconds a frame
  // Half an hour of frames: a run not ended by then is stopped.
  static constexpr int64_t MaxFrames = 60 * 60 * 30;

  int64_t frames = 0;
  double wallSeconds = 0;      // the whole run, the scene's start-up included
  double planningSeconds = 0;  // of it, in the autopilot's steps
  bool won = false;
};

// Plays the run `launchText` starts. `planning` brackets each of the
// autopilot's steps, and `world`, when given, each of the world's frames
// after start-up; `read` sees the autopilot once the run is over. Like
// `qor run`, nothing draws the scene unless `drawn` says so.
inline PilotedRun PlayPiloted(const std::string& launchText, FrameAllocations& planning,
                              const std::function<void(const Autopilot&)>& read,
                              FrameAllocations* world = nullptr, bool drawn = false) {
  using Clock = std::chrono::steady_clock;
  PilotedRun result;
  DiscardingHost host(launchText);
  host::ScopedBridge installed(host);
  const Clock::time_point start = Clock::now();
  app::RunScene run(1080, 2400);
  run.Scene().SetDrawn(drawn);
  engine::InputState& input = engine::GlobalInput();
  input = engine::InputState();
  Autopilot pilot(PilotedRun::Dt);
  while (!run.Ended() && result.frames < PilotedRun::MaxFrames) {
    input.BeginFrame();
    const Clock::time_point planStart = Clock::now();
    planning.Begin();
    pilot.Step(run.World());
    planning.End();
    result.planningSeconds += std::chrono::duration<double>(Clock::now() - planStart).count();
    const bool started = result.frames > 0;  // the first frame is the start-up's
    if (world != nullptr && started) world->Begin();
    run.Scene().RunFrame(PilotedRun::Dt);
    if (world != nullptr && started) world->End();
    pilot.Observe(run.World());
    ++result.frames;
  }
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.won = run.World().rig.run->Won();
  read(pilot);
  return result;
}

}  // namespace qor::bench

/*
 * Plays a run forward in fixed 1/60 s frames, with the host bridge and log sink in place before
 * the scene is built.
 */
#include "staged_run.h"

#include "tests/support/runner_world_peer.h"

namespace qor::testing {

StagedRun::StagedRun(int stage, float seconds, int width, int height, const std::string& launch)
    : host_(launch), installed_(host_), silence_([](engine::LogLevel, std::string_view) {}) {
  run_ = std::make_unique<app::RunScene>(width, height);
  Scene().RunFrame(1.0f / 60);
  RunnerWorld& world = World();
  if (stage > 1) {
    // Stage 3 takes two completions.
    for (int s = 1; s < stage; ++s)
      world.rig.run->CompleteStage();
    RunnerWorldPeer(world).BeginStage();
  }
  // A shop preview has no countdown.
  while (!world.loadout.showcase && world.flow.transition > 0)
    Scene().RunFrame(1.0f / 60);
  Advance(seconds);
}

void StagedRun::Advance(float seconds) {
  // Adding 0.5 rounds to the nearest whole frame: 0.05 s gives 3.
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i)
    Scene().RunFrame(1.0f / 60);
}

}  // namespace qor::testing

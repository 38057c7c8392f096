#pragma once
// The scene of a headless run: the default scene with the runner world on
// its world node, on a simulated screen.

#include <string>

#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor::app {

class RunScene {
 public:
  RunScene(int screenWidth, int screenHeight);

  engine::Scene& Scene() { return scene_; }
  const engine::Scene& Scene() const { return scene_; }
  RunnerWorld& World() { return *world_; }
  const RunnerWorld& World() const { return *world_; }
  // The node name host commands are addressed to.
  const std::string& WorldName() const { return world_->GetNode().Name(); }
  // True once a run exists and has ended.
  bool Ended() const { return world_->rig.run.IsLive() && world_->rig.run->Ended(); }

 private:
  engine::Scene scene_;
  RunnerWorld* world_ = nullptr;
};

}  // namespace qor::app

#pragma once
// A run played out of sight to learn what it shows: the default scene and
// art with the runner world, launched with a given configuration through a
// host that keeps nothing, at a fixed frame rate.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "host/host_bridge.h"
#include "world/runner_world.h"

namespace qor::host_course {

class RehearsalScene {
 public:
  // The frame rate of every rehearsal: what the host's game runs at.
  static constexpr float FrameSeconds = 1.0f / 60;

  // Installs a host that hands the world `launchText`; the first frame starts
  // the world.
  explicit RehearsalScene(std::string launchText);

  RunnerWorld& World() { return *world_; }
  // Runs one frame. The world's report lines are not the tool's to print; a
  // warning or an error among them means the rehearsal went wrong, and throws
  // std::runtime_error with its text.
  void RunFrame();
  // True once the run exists and has ended.
  bool Ended() const { return world_->run.IsLive() && world_->run->Ended(); }

 private:
  class SilentHost : public host::HostBridge {
   public:
    explicit SilentHost(std::string launchText) : launchText_(std::move(launchText)) {}
    std::optional<std::string> LaunchText() override { return launchText_; }
    void SendEvent(std::string_view) override {}

   private:
    std::string launchText_;
  };

  SilentHost host_;
  host::ScopedBridge installed_;  // removed after the scene is gone
  std::optional<std::string> fault_;
  engine::ScopedLogSink quiet_;
  engine::Scene scene_;
  RunnerWorld* world_ = nullptr;
  bool runnerHidden_ = false;  // the runner's model, after the first frame
};

}  // namespace qor::host_course

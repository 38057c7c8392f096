#pragma once
// A run played out of sight to learn what it shows: the default scene and
// art with the runner world, launched with a given configuration through a
// host that keeps nothing, at a fixed frame rate.
//
// The world may be given stand-ins for the catalogue's models: a stand-in is
// a bare node with its model's name and root placement, in a list of the
// same length with the same entries missing, so that copying, moving and
// animating it costs nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "host/host_bridge.h"
#include "world/runner_world.h"

namespace qor::host_course {

// The models the world is given.
enum class Models {
  Real,            // the catalogue's own
  StandIns,        // a stand-in for every model
  StandInScenery,  // the catalogue's own for track items, stand-ins for the rest
};

class RehearsalScene {
 public:
  // The frame rate of every rehearsal: what the host's game runs at.
  static constexpr float FrameSeconds = 1.0f / 60;

  // Installs a host that hands the world `launchText`; the first frame starts
  // the world.
  explicit RehearsalScene(std::string launchText, Models models = Models::Real);

  RunnerWorld& World() { return *world_; }
  // Runs one frame. The world's report lines are not the tool's to print; a
  // warning or an error among them means the rehearsal went wrong, and throws
  // std::runtime_error with its text.
  void RunFrame();
  // True once the run exists and has ended.
  bool Ended() const { return world_->rig.run.IsLive() && world_->rig.run->Ended(); }

  // Takes every road section and item the world holds out of the frame and
  // destroys it, for a rehearsal that has read what it needs of them. The
  // world lets go of them as it would of any gone object.
  void ClearRoad();

  // Whether `node` is a copy of a stand-in's root.
  static bool IsStandIn(const engine::Node& node);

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

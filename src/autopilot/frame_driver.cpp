/*
 * Ties the input script, the scene and an optional autopilot together frame by frame. StartFrame
 * has to come before RunFrame, so that scripted events are in the input when the pilot and the
 * scene read it.
 */
#include "autopilot/frame_driver.h"

#include <ostream>
#include <string>
#include <utility>

namespace qor {
namespace {

engine::InputState& FreshInput() {
  engine::InputState& input = engine::GlobalInput();
  input = engine::InputState();
  return input;
}

}  // namespace

FrameDriver::FrameDriver(engine::Scene& scene, RunnerWorld& world,
                         std::vector<engine::InputEvent> script)
    : scene_(scene), world_(world), input_(FreshInput()), script_(std::move(script), input_) {
  // Both sinks capture this, so the driver must stay where it was built.
  script_.SetCommandSink([this](const std::string& name, const std::string& text) {
    scene_.HostCommands().QueueCommand(world_.GetNode().Name(), name, text);
  });
  script_.SetPauseSink([this](bool paused) { scene_.HostCommands().PostApplicationPause(paused); });
}

void FrameDriver::StartFrame(float dt) {
  // The clock has not advanced yet, so adding dt gives the time at the frame's end.
  script_.StartFrame(scene_.Clock().UnscaledTime() + dt);
}

void FrameDriver::RunFrame(float dt) {
  if (pilot_) pilot_->Step(world_);
  scene_.RunFrame(dt);
  if (pilot_) pilot_->Observe(world_);
}

void FrameDriver::Finish(std::ostream& out, std::ostream& err) const {
  out.flush();
  if (pilot_) err << pilot_->Summary(world_) << '\n';
}

}  // namespace qor

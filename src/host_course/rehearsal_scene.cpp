#include "host_course/rehearsal_scene.h"

#include <stdexcept>

#include "art/default_scene.h"

namespace qor::host_course {

RehearsalScene::RehearsalScene(std::string launchText)
    : host_(std::move(launchText)),
      installed_(host_),
      quiet_([this](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info && !fault_) fault_ = std::string(line);
      }) {
  const art::DefaultScene defaults = art::BuildDefaultScene(scene_);
  world_ = &defaults.world->AddComponent<RunnerWorld>();
  world_->art = defaults.art;
}

void RehearsalScene::RunFrame() {
  scene_.RunFrame(FrameSeconds);
  // Nothing the runner's model does (its animation, carry pose and rig, the
  // bulk of a frame) reaches a spawn-time draw or a shown item, so once the
  // world has made it, it stands hidden and idle.
  if (!runnerHidden_ && world_->runner.IsLive()) {
    world_->runner->SetActive(false);
    runnerHidden_ = true;
  }
  if (fault_) throw std::runtime_error("the rehearsal run reported: " + *fault_);
}

}  // namespace qor::host_course

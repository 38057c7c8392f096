/*
 * Sizes the display first, then builds the default scene and gives the runner world the art that
 * build returned.
 */
#include "session/run_scene.h"

#include "art/default_scene.h"

namespace qor::app {

RunScene::RunScene(int screenWidth, int screenHeight) {
  scene_.GetDisplay().SetNativeSize(screenWidth, screenHeight);
  const art::DefaultScene defaults = art::BuildDefaultScene(scene_);
  world_ = &defaults.world->AddComponent<RunnerWorld>();
  world_->rig.art = defaults.art;
}

}  // namespace qor::app

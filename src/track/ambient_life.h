#pragma once
// Figures that stroll beside the road and birds that circle above it; both
// stand still, animation included, whenever the run is not live.

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"
#include "world/runner_world.h"

namespace qor {

class AmbientLife : public engine::Behaviour {
 public:
  bool OnlyPresents() const override { return true; }
  engine::ComponentHandle<RunnerWorld> world;  // whose run gates the motion; none: frozen
  bool air = false;                            // a bird circling, else a walker pacing
  float phase = 0;                             // radians along the motion; advances while live

  const glm::vec3& Origin() const { return origin_; }  // local position when started
  const engine::ComponentHandle<engine::Animator>& GetAnimator() const { return animator_; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  glm::vec3 origin_{0.0f};
  engine::ComponentHandle<engine::Animator> animator_;  // on the object or below; may be absent
};

}  // namespace qor

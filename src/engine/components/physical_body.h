#pragma once
// A simple physical body: a point mass under gravity that moves its node and
// comes to rest on the ground plane y = 0. There are no collision volumes;
// the ground is the only thing it meets.

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/frame_system.h"

namespace qor::engine {

class PhysicalBody : public Component, public FrameSystem {
 public:
  static constexpr float Gravity = 9.81f;  // units a second squared, downward

  bool useGravity = true;
  glm::vec3 velocity{0.0f};  // world units a second

  // An immediate change of velocity, whatever the mass.
  void AddVelocityChange(const glm::vec3& change);

  // On the ground and not moving.
  bool IsResting() const { return resting_; }

  void StepSystem(float deltaTime) override;
  const Component& SystemComponent() const override { return *this; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;

 private:
  bool resting_ = false;
};

}  // namespace qor::engine

#pragma once
// Keeps the runner model square to the run after animation each frame. A
// humanoid model is held at the local rotation it had when the behaviour
// started (the world turns it to face forward before attaching this). A
// model that is not humanoid but has a carry rig is turned so that its
// shoulder line lies level and square to the run, and its shoulders are
// centred over the runner's lane.

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"
#include "rig/generic_carry_rig.h"

namespace qor {

class RunnerFacing : public engine::Behaviour {
 public:
  bool OnlyPresents() const override { return true; }
  engine::ComponentHandle<engine::Animator> animator;  // the runner model's; set by the world
  engine::NodeHandle movementRoot;                     // the runner's; set by the world
  glm::quat calibrated{1.0f, 0.0f, 0.0f, 0.0f};        // local rotation when started
  bool ready = false;                                  // calibrated holds a value
  engine::ComponentHandle<GenericCarryRig> generic;    // looked up on first need

 protected:
  void OnStart() override;
  void OnAfterAnimation() override;
  void RemapReferences(const engine::ReferenceRemap& remap) override;

 private:
  // Turns the model so that its shoulder line faces forward and is level.
  void SquareShoulders(const GenericCarryRig& rig);
};

}  // namespace qor

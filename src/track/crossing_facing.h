#pragma once
// Keeps a crossing animal's model turned along its path: after animation
// each frame, the model's head-to-hips line is turned onto the crossing
// direction, whatever way the model was built.

#include <glm/vec3.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

class CrossingFacing : public engine::Behaviour {
 public:
  bool OnlyPresents() const override { return true; }
  float direction = 1;  // +1 crossing toward +x, -1 toward -x

  // The normalised horizontal head-minus-hips direction, or zero when shorter
  // than 0.00001 or a bone is missing.
  glm::vec3 ObservedForward() const;

  engine::NodeHandle Head() const { return head_; }
  engine::NodeHandle Hips() const { return hips_; }

 protected:
  void OnStart() override;
  void OnAfterAnimation() override;

 private:
  void FindBones();

  engine::NodeHandle head_;
  engine::NodeHandle hips_;
};

}  // namespace qor

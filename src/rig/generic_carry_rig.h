#pragma once
// The carry rig of a runner model whose skeleton is not humanoid: after
// animation each frame the right hand holds the bag's handle, the left hand
// holds the carried sapling, or, for 0.3 s after something is collected,
// swings out toward it and back. Its arm bones, head and run-style clips
// come with the model; the world sets `bag` and `held`, collections call
// Reach, and the loadout reads `motions`.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

class GenericCarryRig : public engine::Behaviour {
 public:
  engine::NodeHandle leftUpper;   // left upper-arm bone (with the model)
  engine::NodeHandle leftLower;   // left forearm bone (with the model)
  engine::NodeHandle leftHand;    // left hand bone (with the model)
  engine::NodeHandle rightUpper;  // right upper-arm bone (with the model)
  engine::NodeHandle rightLower;  // right forearm bone (with the model)
  engine::NodeHandle rightHand;   // right hand bone (with the model)
  engine::NodeHandle head;        // head bone (with the model; the steps do not read it)
  engine::NodeHandle bag;         // the carried bag; set by the world
  engine::NodeHandle held;        // the carried sapling model; set by the world
  std::vector<engine::AnimationClipPtr> motions;  // run-style clips by run index
  float reach = 0;                                // seconds left of the current reach; 0 none
  glm::vec3 pickup{0.0f};                         // world point the left hand reaches toward

  static constexpr float ReachSeconds = 0.3f;

  // Starts a reach toward a collected item at world point p, replacing one
  // still running.
  void Reach(const glm::vec3& p);

  // The two-bone solve the crawl uses, step for step.
  static void Solve(engine::Node* a, engine::Node* b, engine::Node* c, const glm::vec3& target,
                    const glm::vec3& bend);

 protected:
  void OnAfterAnimation() override;
  void RemapReferences(const engine::ReferenceRemap& remap) override;
};

}  // namespace qor

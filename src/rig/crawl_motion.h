#pragma once
// The procedural pose of the crawl run style. While `active`, it overrides
// the animated hips, spine, legs and arms every frame after animation: the
// body lies flat 0.29 above the movement root and points along its forward
// axis, the legs trail straight behind, and the arms paddle forward in turn.
// The controller keeps playing underneath and is overwritten.
//
// It lives on the scene object of a humanoid model's animator; the user of
// the behaviour sets `movementRoot` and `active` every frame (the loadout
// for the runner, the showcase for a previewed model).

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

class CrawlMotion : public engine::Behaviour {
 public:
  engine::NodeHandle hips;
  engine::NodeHandle spine;
  engine::NodeHandle leftThigh;
  engine::NodeHandle leftShin;
  engine::NodeHandle leftFoot;
  engine::NodeHandle rightThigh;
  engine::NodeHandle rightShin;
  engine::NodeHandle rightFoot;
  engine::NodeHandle leftArm;
  engine::NodeHandle leftElbow;  // the lower arm; its origin is the elbow
  engine::NodeHandle leftHand;
  engine::NodeHandle rightArm;
  engine::NodeHandle rightElbow;
  engine::NodeHandle rightHand;
  engine::NodeHandle head;
  engine::NodeHandle movementRoot;  // the crawl is laid out from its position and axes
  bool active = false;              // crawl on; set by the user every frame
  float phase = 0;                  // radians of arm paddling; grows while active, never reset
  engine::ComponentHandle<engine::Animator> animator;

  // Takes the animator of its own scene object and, when it is humanoid,
  // its fifteen bones (absent bones stay empty).
  void Bind();
  // The after-animation pose, once, on demand.
  void SamplePose();

  // Aims a two-bone chain: `a`, `b`, `c` the upper, lower and end bones,
  // `target` the world point for the end, `bend` the world direction the
  // middle joint bends toward. Rotates a and b only.
  static void Solve(engine::Node* a, engine::Node* b, engine::Node* c, const glm::vec3& target,
                    const glm::vec3& bend);

 protected:
  void OnEnterScene() override;
  void OnAfterAnimation() override;
  void RemapReferences(const engine::ReferenceRemap& remap) override;

 private:
  // The movement root's placement this frame, for laying the body out.
  struct Frame {
    glm::vec3 origin{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
  };
  void Pose();
  static void LayAlong(engine::Node& bone, const glm::vec3& toward, const glm::vec3& forward);
  void LevelShoulders(engine::Node& hipsBone, const Frame& frame);
};

}  // namespace qor

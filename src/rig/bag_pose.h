#pragma once
// The bag-carrying pose of a humanoid runner, laid over the stock running
// animation in the animator's IK pass: the upper body squared to the run,
// the hips centred over the lane, both feet planted on two fixed tracks
// either side of the lane centre and pointing forward, the right hand on the
// bag's handle, the head turned to the road ahead, and the left hand on the
// carried sapling or, for 0.38 s after a collection, reaching out toward
// what was collected.
//
// The world attaches it to the scene object of the runner model's animator
// and sets `bag`, `root` and `held`; collections call Reach. A model that is
// not humanoid leaves it idle (its carry rig does the work).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"
#include "rig/crawl_motion.h"

namespace qor {

class BagPose : public engine::Behaviour {
 public:
  engine::NodeHandle bag;   // the carried bag; set by the world
  engine::NodeHandle root;  // the runner's movement root; set by the world
  engine::NodeHandle held;  // the carried sapling model, shown while carried; set by the world
  engine::ComponentHandle<engine::Animator> animator;  // humanoid, on the same scene object
  float pickup = 0;             // seconds left of the current reach; 0 when none
  float footBlend = 0;          // 0..1, current weight of the foot placement
  float stance = 0;             // units each foot keeps from the lane centre
  glm::vec3 pickupPoint{0.0f};  // world point the left hand reaches toward
  engine::NodeHandle hips;
  engine::NodeHandle leftFoot;
  engine::NodeHandle rightFoot;
  engine::NodeHandle leftToe;                  // may be absent
  engine::NodeHandle rightToe;                 // may be absent
  engine::ComponentHandle<CrawlMotion> crawl;  // on the same scene object, if any

  static constexpr float ReachSeconds = 0.38f;

  // Looks up the bones and measures `stance` from the upper legs.
  void BindFeet();
  // Starts a reach toward a collected item at a world position, replacing
  // one still running.
  void Reach(const glm::vec3& position);
  // Places one foot: `side` -1 left, +1 right; `position`, `rotation` and
  // `direction` the foot's animated goal and toe direction (world), `hip`
  // the hips after the body alignment.
  void GuideFoot(engine::IkGoal goal, engine::IkHint knee, float side, const glm::vec3& position,
                 const glm::quat& rotation, const glm::vec3& direction, const glm::vec3& hip);

 protected:
  void OnEnterScene() override;
  void OnFrame() override;
  void OnIkPass() override;
  void RemapReferences(const engine::ReferenceRemap& remap) override;

 private:
  // Squares the shoulders to the run and centres the hips over the root;
  // returns the displacement this gives the hips at `hipsPosition`.
  glm::vec3 AlignBody(engine::Animator& body, const glm::vec3& hipsPosition);
  bool Running(const engine::Animator& body) const;
  void BlendFeet(const engine::Animator& body);
  void GuideLeftHand(engine::Animator& body);
};

}  // namespace qor

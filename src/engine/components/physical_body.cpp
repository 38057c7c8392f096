#include "engine/components/physical_body.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {

void PhysicalBody::AddVelocityChange(const glm::vec3& change) {
  velocity += change;
  resting_ = false;
}

void PhysicalBody::StepSystem(float deltaTime) {
  if (resting_ || deltaTime <= 0.0f) return;
  if (useGravity) velocity.y -= Gravity * deltaTime;
  Node& node = GetNode();
  glm::vec3 position = node.Position() + velocity * deltaTime;
  if (position.y <= 0.0f && velocity.y <= 0.0f) {
    // The ground stops it dead: no bounce and no sliding, so a dropped
    // object settles where it lands.
    position.y = 0.0f;
    velocity = glm::vec3(0.0f);
    resting_ = true;
  }
  node.SetPosition(position);
}

void PhysicalBody::OnEnterScene() {
  GetScene().Registry().bodies.Add(this);
  GetScene().AddFrameSystem(FramePhase::Bodies, this);
}

void PhysicalBody::OnLeaveScene() {
  GetScene().Registry().bodies.Remove(this);
  GetScene().RemoveFrameSystem(FramePhase::Bodies, this);
}

}  // namespace qor::engine

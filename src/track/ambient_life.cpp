/*
 * Drives a node's local position from a single phase angle, measured from the spot recorded at
 * start. Each live frame advances the phase, derives the new offset, turns the node toward that
 * step and then moves it.
 */
#include "track/ambient_life.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float BirdRate = 0.25f;    // radians per second
constexpr float WalkerRate = 0.38f;  // radians per second
constexpr float TurnRate = 5;        // share of the remaining turn per second

}  // namespace

void AmbientLife::OnStart() {
  engine::Node& node = GetNode();
  origin_ = node.LocalPosition();
  animator_ = node.GetComponentInChildren<engine::Animator>();
}

void AmbientLife::OnFrame() {
  const bool inactive = !world || !world->WorldActive();
  if (engine::Animator* animation = animator_.Get()) {
    animation->SetSpeed(inactive ? 0.0f : (air ? 1.0f : 1.05f));
  }
  // Leaving before the phase advances lets the motion resume where it stopped.
  if (inactive) return;

  const float dt = GetScene().Clock().DeltaTime();
  phase += dt * (air ? BirdRate : WalkerRate);
  // A bird circles at radius 3, rising and dipping twice a lap; a walker swings 2.6 either way
  // along z.
  const glm::vec3 offset =
      air ? glm::vec3(3 * std::sin(phase), 0.7f * std::sin(2 * phase), 3 * std::cos(phase))
          : glm::vec3(0, 0, 2.6f * std::sin(phase));

  engine::Node& node = GetNode();
  const glm::vec3 target = origin_ + offset;
  // Measured before the move below, while the node still holds its previous position.
  const glm::vec3 heading = target - node.LocalPosition();
  // Too short a step has no direction worth turning to.
  if (glm::dot(heading, heading) > 0.00001f) {
    const glm::quat facing = engine::LookRotation(heading, glm::vec3(0, 1, 0));
    node.SetLocalRotation(engine::Slerp(node.LocalRotation(), facing, dt * TurnRate));
  }
  node.SetLocalPosition(target);
}

}  // namespace qor

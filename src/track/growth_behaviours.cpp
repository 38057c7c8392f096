/*
 * Animates saplings from accumulated clock time: growth derives scale and sway from its age, while
 * the fall offsets the position stored at start and finally recycles the node.
 */
#include "track/growth_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float GrowSeconds = 0.75f;

}  // namespace

void PlantGrowth::OnFrame() {
  age_ += GetScene().Clock().DeltaTime();
  const float t = std::clamp(age_ / GrowSeconds, 0.0f, 1.0f);
  const float s = 1 - (1 - t) * (1 - t) * (1 - t);
  engine::Node& tree = GetNode();
  // Halfway, t = 0.5 gives s = 0.875 and a scale of about 1.33.
  tree.SetLocalScale(glm::vec3(0.15f + 1.35f * s));
  tree.SetLocalRotation(engine::Euler(0, 0, (1 - t) * std::sin(t * Pi * 3) * 9));
  if (t >= 1) Destroy();
}

void FallingSapling::OnStart() {
  origin_ = GetNode().Position();
}

void FallingSapling::OnFrame() {
  const float dt = GetScene().Clock().DeltaTime();
  time_ += dt;
  engine::Node& sapling = GetNode();
  sapling.SetPosition(origin_ + glm::vec3(-0.7f * time_, -2 * time_ * time_, -3 * time_));
  sapling.RotateLocal(engine::Euler(0, 0, dt * 120));
  // The factors of successive frames multiply into one exponential of the summed time, so frame
  // rate hardly alters the shrink.
  if (time_ > 0.6f) sapling.SetLocalScale(sapling.LocalScale() * std::exp(-3 * dt));
  if (time_ > 1.4f) sapling.Recycle();  // back to the saplings' pool
}

}  // namespace qor

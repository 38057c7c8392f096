// The pool of burst effects: eight identical, stopped particle systems made
// once at start-up; a burst fires the first idle one. No particle system is
// created or destroyed during a run.

#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {

engine::ComponentHandle<engine::ParticleSystem> RunnerWorld::CreateEffect() {
  engine::ParticleSettings settings;
  settings.playOnAwake = false;
  settings.looping = false;
  settings.duration = 0.6f;
  settings.startLifetime = 0.6f;
  settings.startSpeed = 3.2f;
  settings.startSize = 0.12f;
  settings.gravityModifier = 0.5f;
  settings.maxParticles = 120;
  // Fade in over the first 8 % of the life, out by its end.
  settings.colorOverLifetime = true;
  settings.lifetimeColor =
      engine::Gradient({{engine::Color{1, 1, 1, 1}, 0}, {engine::Color{1, 1, 1, 1}, 1}},
                       {{0, 0}, {1, 0.08f}, {0, 1}});
  // Shrink smoothly to 15 % of the size.
  settings.sizeOverLifetime = true;
  settings.lifetimeSize = engine::Curve::EaseInOut(0, 1, 1, 0.15f);
  settings.lifetimeSizeMultiplier = 1;
  settings.emission = false;
  settings.shape = engine::ParticleShape::Sphere;
  settings.shapeRadius = 0.2f;
  settings.material = rig.art->glow;

  engine::Node& node = GetScene().CreateNode("Reusable pickup burst");
  engine::ParticleSystem& system = node.AddComponent<engine::ParticleSystem>(settings);
  system.Stop(true, engine::ParticleStop::StopEmittingAndClear);
  return &system;
}

void RunnerWorld::Burst(const glm::vec3& p, const engine::Color& c, int32_t n) {
  for (const auto& effect : pools.effects) {
    engine::ParticleSystem* system = effect.Get();
    if (!system || system->IsAlive(true)) continue;
    system->GetNode().SetPosition(p);
    system->settings.startColor = c;
    system->Emit(n);
    return;
  }
}

}  // namespace qor

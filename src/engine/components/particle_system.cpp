/*
 * Simulates particles in world space, one step a frame. StepSystem ages, drops, moves and shades
 * the living ones, then, while the system plays, turns elapsed time into newly emitted ones. Play
 * and Stop set the state that step reads, on one system or on the whole tree below its node.
 * EmitOne is the single place particles are added, for Emit and StepSystem alike, so the
 * maxParticles limit is kept there. StepSystem needs the node and the scene, so entering the scene
 * registers it for the Particles phase and leaving removes it.
 */
#include "engine/components/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_context.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// Each system gets its own fixed seed in its game's creation order, so a
// headless run sprays the same particles every time, whatever other game
// runs beside it.
struct ParticleSeeds {
  int32_t next = 7919;
};

int32_t NextParticleSeed() {
  // The first system gets 7919, the next 7920, so creating an extra system earlier shifts the
  // seeds of those created after it.
  return CurrentGame().Slot<ParticleSeeds>().next++;
}

// Visits the particle systems on `node` and its descendants, depth first,
// without gathering them into a list (which would allocate).
template <class Visit>
bool AnyInTree(const Node& node, Visit visit) {
  for (const auto& component : node.Components()) {
    if (auto* system = dynamic_cast<const ParticleSystem*>(component.get())) {
      // A visitor returning true ends the whole walk. One that always returns false sees every
      // system, which is how ParticleCount adds up its total.
      if (visit(*system)) return true;
    }
  }
  for (const Node* child : node.Children()) {
    if (AnyInTree(*child, visit)) return true;
  }
  return false;
}

// `apply` is copied at each level of the recursion, so a callable that gathers results must hold
// them by reference.
template <class Apply>
void ForEachInTree(Node& node, Apply apply) {
  for (const auto& component : node.Components()) {
    if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) apply(*system);
  }
  for (Node* child : node.Children()) ForEachInTree(*child, apply);
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleSystem::ParticleSystem() : random_(NextParticleSeed()) {}

ParticleSystem::ParticleSystem(ParticleSettings settings_)
    : settings(std::move(settings_)), random_(NextParticleSeed()) {}

void ParticleSystem::ReserveStorage() {
  // A negative maxParticles counts as 0; cast straight to size_t it would ask for an enormous
  // reservation.
  const size_t capacity = static_cast<size_t>(std::max(settings.maxParticles, 0));
  if (particles_.capacity() < capacity) particles_.reserve(capacity);
}

void ParticleSystem::Play(bool withChildren) {
  auto play = [](ParticleSystem& system) {
    // Particles in flight stay: a restart resets only the cycle clock and the emission debt.
    system.playing_ = true;
    system.cycleTime_ = 0.0f;
    system.emissionDebt_ = 0.0f;
    system.ReserveStorage();
  };
  if (withChildren && IsAttached()) {
    ForEachInTree(GetNode(), play);
  } else {
    play(*this);
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStop mode) {
  auto stop = [mode](ParticleSystem& system) {
    system.playing_ = false;
    system.emissionDebt_ = 0.0f;
    if (mode == ParticleStop::StopEmittingAndClear) system.particles_.clear();
  };
  if (withChildren && IsAttached()) {
    ForEachInTree(GetNode(), stop);
  } else {
    stop(*this);
  }
}

void ParticleSystem::Clear(bool withChildren) {
  auto clear = [](ParticleSystem& system) { system.particles_.clear(); };
  if (withChildren && IsAttached()) {
    ForEachInTree(GetNode(), clear);
  } else {
    clear(*this);
  }
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  ReserveStorage();
  const glm::vec3 origin = IsAttached() ? GetNode().Position() : glm::vec3(0.0f);
  for (int i = 0; i < count; ++i) EmitOne(origin);
}

void ParticleSystem::EmitOne(const glm::vec3& origin) {
  // Returning before the draws below means a full system uses up no random numbers, so the limit
  // also affects the directions of later particles.
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  // A uniform direction: a normalised point inside the unit ball, retried
  // when it falls outside or too near the centre.
  glm::vec3 direction(0.0f, 1.0f, 0.0f);
  float lengthSquared = 0.0f;
  // The ball fills about 52% of the cube the candidates come from, so 16 misses in a row are very
  // rare; the direction then stays straight up. The bound keeps the loop finite.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const glm::vec3 candidate(random_.NextDouble() * 2.0 - 1.0, random_.NextDouble() * 2.0 - 1.0,
                              random_.NextDouble() * 2.0 - 1.0);
    lengthSquared = glm::dot(candidate, candidate);
    if (lengthSquared > 1e-6f && lengthSquared <= 1.0f) {
      direction = candidate / std::sqrt(lengthSquared);
      break;
    }
  }
  Particle particle;
  particle.position = origin;
  if (settings.shape == ParticleShape::Sphere) {
    // Uniform in volume: the radius grows with the cube root.
    const float distance = settings.shapeRadius * std::cbrt(static_cast<float>(random_.NextDouble()));
    // A draw of 0.125 gives half the radius, which encloses an eighth of the volume. Offset and
    // velocity share one direction, so particles move straight away from the centre.
    particle.position += direction * distance;
  }
  particle.velocity = direction * settings.startSpeed;
  particle.lifetime = std::max(settings.startLifetime, 0.0f);
  particle.startColor = settings.startColor;
  particle.startSize = settings.startSize;
  // Gives the particle its colour and size at age 0, since StepSystem shades only those that
  // existed before this frame's emission.
  Shade(particle);
  if (particle.lifetime > 0.0f) particles_.push_back(particle);
}

void ParticleSystem::Shade(Particle& particle) const {
  const float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
  particle.color = settings.colorOverLifetime
                       ? Multiply(particle.startColor, settings.lifetimeColor.Evaluate(t))
                       : particle.startColor;
  particle.size = settings.sizeOverLifetime ? particle.startSize * settings.lifetimeSize.Evaluate(t) *
                                                  settings.lifetimeSizeMultiplier
                                            : particle.startSize;
}

void ParticleSystem::StepSystem(float deltaTime) {
  // Age and move first, so that what is emitted this frame starts fresh.
  const glm::vec3 gravity(0.0f, -Gravity * settings.gravityModifier, 0.0f);
  std::erase_if(particles_, [deltaTime](Particle& particle) {
    particle.age += deltaTime;
    return particle.age >= particle.lifetime;
  });
  // Colour and size over life are for the picture alone.
  const bool shaded = !GetScene().PresentationSkipped();
  for (Particle& particle : particles_) {
    // Velocity changes before position, so this frame's gravity already counts in this frame's
    // move.
    particle.velocity += gravity * deltaTime;
    particle.position += particle.velocity * deltaTime;
    if (shaded) Shade(particle);
  }

  // A stopped system still gets this far each frame, which lets its remaining particles age, move
  // and expire.
  if (!playing_) return;
  cycleTime_ += deltaTime;
  if (settings.emission && settings.emissionRate > 0.0f) {
    emissionDebt_ += settings.emissionRate * deltaTime;
    // Whole particles are emitted and the fraction carries over: at 10 a second and steps of 0.25
    // s the debt is 2.5, so 2 go out and 0.5 stays; the next step reaches 3.0 and emits 3. The cap
    // bounds the work after a long frame, and what it cuts off remains owed.
    const int due = static_cast<int>(std::min(emissionDebt_, static_cast<float>(settings.maxParticles)));
    emissionDebt_ -= static_cast<float>(due);
    const glm::vec3 origin = GetNode().Position();
    for (int i = 0; i < due; ++i) EmitOne(origin);
  }
  if (cycleTime_ >= settings.duration) {
    if (settings.looping && settings.duration > 0.0f) {
      // Keeps the overshoot so cycles don't drift: 5.25 s into a 5 s cycle becomes 0.25. A
      // duration of 0 takes the other branch, which avoids a remainder by zero and ends play after
      // one step.
      cycleTime_ = std::fmod(cycleTime_, settings.duration);
    } else {
      playing_ = false;
    }
  }
}

bool ParticleSystem::IsAliveSelf() const {
  // A playing system with emission off, or a rate of 0, counts as alive only while it has
  // particles, such as those from Emit.
  return !particles_.empty() || (playing_ && settings.emission && settings.emissionRate > 0.0f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren || !IsAttached()) return IsAliveSelf();
  return AnyInTree(GetNode(), [](const ParticleSystem& system) { return system.IsAliveSelf(); });
}

int ParticleSystem::ParticleCount(bool withChildren) const {
  if (!withChildren || !IsAttached()) return static_cast<int>(particles_.size());
  int count = 0;
  AnyInTree(GetNode(), [&count](const ParticleSystem& system) {
    count += static_cast<int>(system.particles_.size());
    return false;
  });
  return count;
}

void ParticleSystem::OnEnterScene() {
  GetScene().Registry().particleSystems.Add(this);
  GetScene().AddFrameSystem(FramePhase::Particles, this);
  ReserveStorage();
  // Starts this system alone, so that each child system follows its own playOnAwake.
  if (settings.playOnAwake) Play(false);
}

void ParticleSystem::OnLeaveScene() {
  GetScene().Registry().particleSystems.Remove(this);
  GetScene().RemoveFrameSystem(FramePhase::Particles, this);
}

}  // namespace qor::engine

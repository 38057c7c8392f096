#pragma once
// A particle system: particles emitted from a shape around the node, moving
// in world space under a fraction of gravity, coloured and sized over their
// lifetime, simulated every frame so that "alive" and "idle" are real. Emits
// continuously while playing (when emission is on) and on demand with Emit.
// Storage is sized once to maxParticles, so a steady frame allocates nothing.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/color.h"
#include "engine/core/subtractive_random.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/scene/component.h"
#include "engine/scene/frame_system.h"

namespace qor::engine {

enum class ParticleShape {
  Point,   // every particle starts at the node, in a random direction
  Sphere,  // inside a sphere of `radius`, moving outward
};

struct ParticleSettings {
  bool playOnAwake = true;       // Play when the system enters the scene
  bool looping = true;           // restart the cycle after `duration`
  float duration = 5.0f;         // seconds of one emission cycle
  float startLifetime = 5.0f;    // seconds a particle lives
  float startSpeed = 5.0f;       // units a second at emission
  float startSize = 1.0f;        // units across
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0.0f;  // fraction of gravity (9.81 units/s^2 down)
  int maxParticles = 1000;       // alive at once; further emits are dropped

  bool colorOverLifetime = false;
  Gradient lifetimeColor;        // multiplies startColor over 0..1 of the life

  bool sizeOverLifetime = false;
  Curve lifetimeSize = Curve::Constant(1.0f);  // multiplies startSize over 0..1 of the life
  float lifetimeSizeMultiplier = 1.0f;

  bool emission = true;          // continuous emission while playing
  float emissionRate = 10.0f;    // particles a second

  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 1.0f;      // units

  MaterialPtr material;          // how particles are drawn; shared, may be null
};

struct Particle {
  glm::vec3 position{0.0f};  // world
  glm::vec3 velocity{0.0f};  // units a second
  float age = 0.0f;          // seconds
  float lifetime = 1.0f;     // seconds
  float size = 1.0f;         // current, units
  Color color;               // current
  Color startColor;
  float startSize = 1.0f;
};

enum class ParticleStop {
  StopEmitting,          // particles in flight live out their life
  StopEmittingAndClear,  // particles in flight vanish too
};

class ParticleSystem : public Component, public FrameSystem {
 public:
  static constexpr float Gravity = 9.81f;  // units a second squared

  ParticleSystem();
  explicit ParticleSystem(ParticleSettings settings);

  ParticleSettings settings;

  // Starts (or restarts) the emission cycle, on child systems too.
  void Play(bool withChildren = true);
  // Ends emission, and clears the particles with StopEmittingAndClear.
  void Stop(bool withChildren = true, ParticleStop mode = ParticleStop::StopEmitting);
  // Removes every particle without stopping.
  void Clear(bool withChildren = true);
  // Emits `count` particles now (negative counts as 0), whether playing or
  // not, up to maxParticles.
  void Emit(int count);

  bool IsPlaying() const { return playing_; }
  // Has particles, or will emit more: on this system or (withChildren) on
  // a particle system among the node's descendants.
  bool IsAlive(bool withChildren = true) const;
  // Particles alive on this system, and (withChildren) on the descendants'.
  int ParticleCount(bool withChildren = false) const;

  const std::vector<Particle>& Particles() const { return particles_; }
  float CycleTime() const { return cycleTime_; }  // seconds into the emission cycle

  void StepSystem(float deltaTime) override;
  const Component& SystemComponent() const override { return *this; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;

 private:
  bool IsAliveSelf() const;
  void EmitOne(const glm::vec3& origin);
  void Shade(Particle& particle) const;
  void ReserveStorage();

  std::vector<Particle> particles_;
  SubtractiveRandom random_;
  float cycleTime_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fraction of a particle owed to continuous emission
  bool playing_ = false;
};

}  // namespace qor::engine

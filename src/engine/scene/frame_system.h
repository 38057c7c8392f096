#pragma once
// An engine system stepped once a frame after the behaviours and the
// animation: particles first, then physical bodies, then audio. Components
// that simulate something register here when they enter the scene
// (Scene::AddFrameSystem) and leave when they leave it. A system is stepped
// only while its component IsActiveAndEnabled.

namespace qor::engine {

class Component;

enum class FramePhase {
  Particles,
  Bodies,
  Audio,
};
inline constexpr int FramePhaseCount = 3;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;

  // Advances the system by `deltaTime` seconds of scaled time.
  virtual void StepSystem(float deltaTime) = 0;

  virtual const Component& SystemComponent() const = 0;
};

}  // namespace qor::engine

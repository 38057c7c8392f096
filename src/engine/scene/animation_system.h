#pragma once
// The hook through which an animation system takes part in the frame. The
// frame loop, after the behaviours' frame steps, calls SampleAnimation on
// every registered system (in registration order), then the behaviours'
// OnIkPass, then ApplyAnimation, then the behaviours' OnAfterAnimation.
//
// An animator component registers itself with Scene::AddAnimationSystem when
// it enters the scene (Component::OnEnterScene) and removes itself with
// Scene::RemoveAnimationSystem when it leaves (OnLeaveScene). Systems are
// called only while the component IsActiveAndEnabled.

namespace qor::engine {

class Component;

class AnimationSystem {
 public:
  virtual ~AnimationSystem() = default;

  // Advances the state machine by `deltaTime` seconds of scaled time and
  // writes the sampled pose into the bone nodes.
  virtual void SampleAnimation(float deltaTime) = 0;

  // After the IK pass: applies what the pass asked for (limb goals, hints,
  // look-at, body position). The default does nothing.
  virtual void ApplyAnimation() {}

  // In a scene that skips its presentation, instead of the three above:
  // moves the state machine on by `deltaTime` as SampleAnimation would,
  // writing no pose, so that a later sampled frame poses from the same
  // point. The default samples.
  virtual void AdvanceUnseen(float deltaTime) { SampleAnimation(deltaTime); }

  // The component that carries the system, to skip it while disabled or
  // inactive.
  virtual const Component& SystemComponent() const = 0;
};

}  // namespace qor::engine

#pragma once
// The base of game code that lives on a node. The frame loop calls these
// callbacks while the behaviour is enabled and its node active in the
// hierarchy; an exception escaping any of them is caught, logged as one line
// and the loop goes on (see Scene::RunFrame).
//
// Order within a frame: OnStart (once, before the first OnFrame), OnFrame in
// creation order, the animation evaluation with OnIkPass, OnAfterAnimation,
// then the engine systems and the end-of-frame destruction, where OnDestroy
// runs for behaviours that had started.

#include <string_view>

#include "engine/scene/component.h"

namespace qor::engine {

class Behaviour : public Component {
 public:
  // True once OnStart has run (or thrown).
  bool HasStarted() const { return started_; }
  // Whether the behaviour's frames only change what the picture shows
  // (nothing it does feeds a rule, a message or another behaviour): a scene
  // that skips its presentation gives it no OnFrame or OnAfterAnimation.
  // Its OnStart and its other callbacks still run.
  virtual bool OnlyPresents() const { return false; }

 protected:
  Behaviour() = default;
  // A copy is a new behaviour: it starts again.
  Behaviour(const Behaviour& other) : Component(other) {}

  virtual void OnStart() {}
  virtual void OnFrame() {}
  // The animation system's IK pass: after the pose is sampled, before it is
  // applied. Limb goals and look-at targets are set here.
  virtual void OnIkPass() {}
  virtual void OnAfterAnimation() {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  // The node or the behaviour is being destroyed; everything still exists.
  virtual void OnDestroy() {}
  // A host command addressed to this behaviour's node or type, with its one
  // text argument. Returns false when the behaviour does not know the
  // command.
  virtual bool OnHostCommand(std::string_view command, std::string_view argument) {
    (void)command;
    (void)argument;
    return false;
  }

 private:
  friend class Node;
  friend class Scene;

  bool started_ = false;
  bool destroyCalled_ = false;
};

}  // namespace qor::engine

#pragma once
// The downward arrow that hovers and bobs over a pit while a sapling is
// carried, always turned to face the camera.

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/components/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

class PitGuide : public engine::Behaviour {
 public:
  bool OnlyPresents() const override { return true; }
  engine::MaterialPtr material;  // the arrow's look; may be null

  const engine::ComponentHandle<engine::Camera>& GetCamera() const { return camera_; }

  // The arrow every pit shares, in the xy plane: a shaft and a head pointing
  // down. Built on first use and again if someone destroyed it.
  static engine::MeshPtr Arrow();

 protected:
  // What the copy constructor would make of `source`, for an arrow taken
  // back from its pool.
  bool AssignFrom(const engine::Component& source) override;
  // Runs the first time the arrow is shown: the object starts inactive.
  void OnStart() override;
  void OnAfterAnimation() override;

 private:
  engine::ComponentHandle<engine::Camera> camera_;  // the main camera when started
};

}  // namespace qor

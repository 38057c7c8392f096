#pragma once
// A lamp's warm point light and the camera-facing glow at its top. Only lamps
// near the runner light the scene; the glow shows on all of them.

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/components/camera.h"
#include "engine/components/light.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/handles.h"

namespace qor {

class LampLife : public engine::Behaviour {
 public:
  bool OnlyPresents() const override { return true; }
  engine::MaterialPtr glowMaterial;  // drawn on the glow quad; may be null
  // A template of the glow (a renderer and a point light) to take from its
  // pool; without one the glow is built anew.
  engine::NodeHandle glowPart;

  const engine::NodeHandle& Glow() const { return glow_; }                       // "Warm lamp glow"
  const engine::ComponentHandle<engine::Light>& Bulb() const { return bulb_; }   // on the glow
  const engine::ComponentHandle<engine::Camera>& View() const { return view_; }  // the main camera

  // The unit glow quad every lamp shares, in the xy plane; built on first use
  // and again if someone destroyed it.
  static engine::MeshPtr Quad();

 protected:
  void OnStart() override;
  void OnAfterAnimation() override;

 private:
  engine::NodeHandle glow_;
  engine::ComponentHandle<engine::Light> bulb_;
  engine::ComponentHandle<engine::Camera> view_;
};

}  // namespace qor

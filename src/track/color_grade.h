#pragma once
// The game's colour grading: a full-screen pass that copies the camera's
// rendered image to the output through a material. It sits on the camera.

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"

namespace qor {

class QorColorGrade : public engine::Behaviour {
 public:
  engine::MaterialPtr material;  // the grade; null copies the image unchanged

 protected:
  void OnStart() override;
  // After every step that could change the material, before the frame is drawn.
  void OnAfterAnimation() override;
  void OnDestroy() override;

 private:
  void Install();
};

}  // namespace qor

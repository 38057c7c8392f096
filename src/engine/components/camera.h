#pragma once
// A perspective camera looking along its node's +z. It clears to a colour or
// draws the sky, projects world points to the viewport ((0, 0) bottom left,
// (1, 1) top right) and carries full-screen image passes that a renderer
// applies, in order, after drawing the scene through it.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace qor::engine {

enum class CameraClear {
  Sky,         // the scene's sky material (the background colour without one)
  SolidColor,  // the background colour
};

// One full-screen pass: the rendered image copied to the output through
// `material`; null copies it unchanged. The pass lasts while its owner lives.
struct ImagePass {
  ComponentHandle<Component> owner;
  MaterialPtr material;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;           // vertical, degrees, 1..179
  // The narrowest width over height whose sideways view the camera keeps:
  // on a narrower display the vertical field of view widens instead, so
  // what fits across a screen of this shape still fits. 0: no limit.
  float narrowestAspect = 0.0f;
  float nearClip = 0.3f;               // units
  float farClip = 1000.0f;             // units
  CameraClear clear = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  bool isMain = false;                 // the camera Scene::MainCamera prefers

  // Width over height of the scene's display.
  float Aspect() const;
  // The vertical field of view drawn with, degrees: `fieldOfView`, widened
  // on a display narrower than `narrowestAspect`.
  float DrawnFieldOfView() const;

  // x, y in the viewport ((0, 0) bottom left, (1, 1) top right), z the
  // distance in front of the camera along its forward axis (negative
  // behind). A point in the camera's own plane, which has no projection,
  // maps to the viewport centre.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The same in pixels of the display, y up.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  glm::mat4 ViewMatrix() const;        // world to camera, left-handed, +z ahead
  glm::mat4 ProjectionMatrix() const;  // camera to clip space, depth -1..1

  // Adds the owner's pass, or replaces the material of its existing one.
  void SetImagePass(const Component& owner, MaterialPtr material);
  void RemoveImagePass(const Component& owner);
  // Passes whose owner still exists and is enabled, in the order they were
  // added; those whose owner is gone are dropped.
  std::vector<ImagePass> ActiveImagePasses() const;
  // Every pass added, its owner gone or not; a renderer that must not
  // allocate filters them itself.
  const std::vector<ImagePass>& ImagePasses() const { return imagePasses_; }

 protected:
  void OnEnterScene() override;
  void OnLeaveScene() override;

 private:
  std::vector<ImagePass> imagePasses_;
};

}  // namespace qor::engine

#pragma once
// The six planes of a camera's view volume, for culling boxes before they are
// drawn.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/bounds.h"

namespace qor::render {

class Frustum {
 public:
  // The volume a view-projection matrix (clip depth -1..1) keeps. The far
  // plane can be pulled in to `farDistance` units along `forward` from `eye`.
  static Frustum FromViewProjection(const glm::mat4& viewProjection);

  // Replaces the far plane by the plane `distance` units ahead of `eye`.
  void SetFar(const glm::vec3& eye, const glm::vec3& forward, float distance);

  // False only when the box lies wholly outside one plane (conservative: a
  // box near a corner may pass though it is outside).
  bool Intersects(const engine::Bounds& box) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz inward normal, w offset: inside when dot + w >= 0
};

}  // namespace qor::render

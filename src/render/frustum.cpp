#include "render/frustum.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace qor::render {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Each plane is the sum or difference of the matrix's last row and one of
  // the others (the clip-space inequalities -w <= x, y, z <= w).
  const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum frustum;
  frustum.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                     row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (glm::vec4& plane : frustum.planes_) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0.0f) plane /= length;
  }
  return frustum;
}

void Frustum::SetFar(const glm::vec3& eye, const glm::vec3& forward, float distance) {
  const glm::vec3 inward = -glm::normalize(forward);
  planes_[5] = glm::vec4(inward, -glm::dot(inward, eye + glm::normalize(forward) * distance));
}

bool Frustum::Intersects(const engine::Bounds& box) const {
  for (const glm::vec4& plane : planes_) {
    const glm::vec3 normal(plane);
    const float reach = glm::dot(glm::abs(normal), box.extents);
    if (glm::dot(normal, box.center) + plane.w < -reach) return false;
  }
  return true;
}

}  // namespace qor::render

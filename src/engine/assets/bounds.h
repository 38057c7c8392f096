#pragma once
// An axis-aligned box given by its centre and half-size, the shape in which
// meshes and renderers report the space they occupy.

#include <glm/vec3.hpp>

namespace qor::engine {

struct Bounds {
  glm::vec3 center{0.0f};   // units, in the space of the owner (mesh-local or world)
  glm::vec3 extents{0.0f};  // half the size on each axis, never negative

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }

  // Grows the box so that it contains the point.
  void Encapsulate(const glm::vec3& point);
  // Grows the box so that it contains the other box.
  void Encapsulate(const Bounds& other);

  bool Contains(const glm::vec3& point) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace qor::engine

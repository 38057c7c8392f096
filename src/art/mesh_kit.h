#pragma once
// Small generated meshes for the procedural art: boxes, tapered prisms,
// faceted balls, lumpy rocks, roofs and rings, placed by a matrix and merged
// into one flat-shaded mesh. Every face gets its own corners, so each facet
// catches the light on its own: the low-poly look of the whole art set.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/assets/mesh.h"

namespace qor::art {

// translate(position) * rotate(rotation) * scale(scale).
glm::mat4 Place(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                const glm::vec3& scale = glm::vec3(1.0f));
// The same with Euler angles in degrees (z first, then x, then y).
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale);

class MeshBuilder {
 public:
  // Each shape is given in a unit space and carried into the mesh by
  // `placement`; a mirroring placement (negative determinant) keeps the faces
  // pointing outward.

  // Cube of side 1 centred on the origin.
  void Box(const glm::mat4& placement);
  // Prism of `sides` sides standing on y = 0 up to y = 1, bottom radius 0.5,
  // top radius 0.5 * topScale (0 gives a cone).
  void Prism(const glm::mat4& placement, int sides, float topScale = 1.0f);
  // Faceted ball of diameter 1 centred on the origin; detail 0 has 20 faces,
  // 1 has 80.
  void Ball(const glm::mat4& placement, int detail = 1);
  // A ball of diameter about 1 whose corners are pushed in and out by up to
  // `roughness` (0..0.5) of the radius, the same for the same seed.
  void Lump(const glm::mat4& placement, int32_t seed, float roughness, int detail = 1);
  // Gable roof: a triangular prism on the unit square of y = 0 (x, z in
  // -0.5..0.5) with its ridge along z at y = 1.
  void Roof(const glm::mat4& placement);
  // Ring in the x-z plane: centre-line radius 0.5, tube radius `tube`.
  void Ring(const glm::mat4& placement, int segments, int sides, float tube);
  // One triangle as given, in the mesh's own space, front face clockwise.
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

  bool Empty() const { return corners_.empty(); }
  size_t TriangleCount() const { return corners_.size() / 3; }

  // A new mesh with one vertex per face corner and face normals.
  engine::MeshPtr Build(std::string name) const;

 private:
  // Adds the triangle carried by `placement`, turned so that its front faces
  // away from `inside` (a point of the unit shape).
  void Face(const glm::mat4& placement, glm::vec3 a, glm::vec3 b, glm::vec3 c,
            const glm::vec3& inside);

  std::vector<glm::vec3> corners_;
};

}  // namespace qor::art
